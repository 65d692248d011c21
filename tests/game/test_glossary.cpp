// The glossary (docs/glossary.md) knows every word of the node and file names in src/ and in the content
// pack's layouts and particle files, so that a new pinyin word comes with its meaning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = GLIMMEROVA_SOURCE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of a name: its runs of letters, lower case, two letters or more.
void addWords(const std::string& name, std::set<std::string>& words) {
    std::string word;
    for (const char c : name + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (word.size() >= 2) words.insert(word);
        word.clear();
    }
}

// Every word of the first cell of every table row below "# Glossary", the cell's words separated by commas.
std::set<std::string> glossaryWords(const std::string& doc) {
    std::set<std::string> words;
    std::istringstream lines(doc);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0 || line.rfind("|---", 0) == 0) continue;
        const std::string cell = line.substr(2, line.find(" |", 1) - 2);
        std::istringstream parts(cell);
        for (std::string part; std::getline(parts, part, ',');) {
            part.erase(0, part.find_first_not_of(' '));
            part.erase(part.find_last_not_of(' ') + 1);
            if (!part.empty() && part != "word" && part != "words") words.insert(part);
        }
    }
    return words;
}

// The names the game and its content use: the quoted names in the game's code (not its includes), the
// paths of the layout and particle files, and the node, picture and file names inside the layouts.
std::set<std::string> nameWords() {
    static const std::regex quoted(R"re("([A-Za-z0-9_./-]+)")re");
    static const std::regex include(R"re(^\s*#\s*include)re");
    static const std::regex layoutName(R"re("(name|texture|file|particle|sound|image)"\s*:\s*"([^"]*)")re");
    std::set<std::string> words;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::istringstream lines(readFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_search(line, include)) continue;
            for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it)
                addWords((*it)[1].str(), words);
        }
    }
    for (const char* folder : {"content/layouts", "content/particles"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            if (!entry.is_regular_file()) continue;
            addWords(fs::relative(entry.path(), kSource / folder).generic_string(), words);
            if (entry.path().extension() != ".json") continue;
            const std::string text = readFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), layoutName), end; it != end; ++it)
                addWords((*it)[2].str(), words);
        }
    }
    return words;
}

TEST(Glossary, KnowsEveryWordOfTheGameAndContentNames) {
    const std::set<std::string> known = glossaryWords(readFile(kSource / "docs/glossary.md"));
    ASSERT_GT(known.size(), 100u) << "docs/glossary.md was not read";
    std::string missing;
    for (const std::string& word : nameWords())
        if (!known.count(word)) missing += " " + word;
    EXPECT_EQ(missing, "") << "words of names that docs/glossary.md lacks";
}

// The scan finds a word a layout brings in, and the glossary's cells are split into their words.
TEST(Glossary, ReadsTablesAndSplitsNames) {
    EXPECT_EQ(glossaryWords("| word | meaning |\n|---|---|\n| toufa | hair |\n| btn, mainbtn | button |\n"),
              (std::set<std::string>{"btn", "mainbtn", "toufa"}));
    std::set<std::string> words;
    addWords("4/2/toufa_ui", words);
    addWords("tu_shongzhi.png", words);
    EXPECT_EQ(words, (std::set<std::string>{"png", "shongzhi", "toufa", "tu", "ui"}));
}

} // namespace
