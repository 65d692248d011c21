#pragma once

// Runs the real catalogue-server executable on a folder at a free port of 127.0.0.1, for the tests.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

class CatalogueServerProcess {
public:
    // Starts GLIMMEROVA_CATALOGUE_SERVER --dir folder --port 0 with `options` and waits (up to 10 s) for the
    // port it prints. Its request log (stderr) goes to `logFile`, or is dropped when that is empty.
    explicit CatalogueServerProcess(const std::string& folder, const std::string& logFile = "",
                                    const std::vector<std::string>& options = {}) {
        int output[2];
        if (pipe(output) != 0) return;
        std::vector<std::string> words{GLIMMEROVA_CATALOGUE_SERVER, "--dir", folder, "--port", "0"};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string log = logFile.empty() ? "/dev/null" : logFile;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(output[1], STDOUT_FILENO);
            const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(output[0]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(output[1]);
        std::string line;
        pollfd wait{output[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&wait, 1, 10'000) > 0) {
            char buffer[256];
            const ssize_t got = read(output[0], buffer, sizeof buffer);
            if (got <= 0) break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        close(output[0]);
        const std::string prefix = "listening on http://127.0.0.1:";
        if (line.rfind(prefix, 0) == 0) m_port = std::atoi(line.c_str() + prefix.size());
    }
    ~CatalogueServerProcess() { stop(); }
    CatalogueServerProcess(const CatalogueServerProcess&) = delete;
    CatalogueServerProcess& operator=(const CatalogueServerProcess&) = delete;

    // SIGTERM, then waits up to `within` for the exit; the exit status, or -1 when it was not running or had
    // to be killed because it did not end in time.
    int stop(std::chrono::milliseconds within = std::chrono::seconds(5)) {
        if (m_pid <= 0) return -1;
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + within;
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                status = -1;
                break;
            }
            usleep(5'000);
        }
        m_pid = -1;
        return status;
    }

    [[nodiscard]] pid_t getPid() const { return m_pid; }
    [[nodiscard]] int getPort() const { return m_port; }
    [[nodiscard]] std::string getBaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};
