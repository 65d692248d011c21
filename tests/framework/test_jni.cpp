/*
 * Exercises a bridge for calling static Java methods by class path, name and descriptor, with host
 * functions standing in for Java. A look-up parses the descriptor and asks the active backend; the
 * resulting StaticMethod checks its arguments, runs the function and reports a status with a
 * value. Strings cross the bridge as UTF-16, so the conversions are tested on their own first. The
 * active backend is shared by the whole process, so a test that replaces it must put the old one
 * back. Captured log lines show which failures are reported, and how often.
 */
#include "fw/base/Log.h"
#include "fw/jni/Backend.h"
#include "fw/jni/HostRegistry.h"
#include "fw/jni/JavaVmBackend.h"
#include "fw/jni/MethodSignature.h"
#include "fw/jni/StaticMethod.h"
#include "fw/jni/Utf16.h"
#include "fw/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace fw::jni;

namespace {

// Bytes of a literal, embedded NULs included.
template <std::size_t N> std::string bytes(const char (&literal)[N]) {
    // N counts the terminating NUL, hence the minus one. Building the string from a plain pointer
    // would stop at the first embedded NUL and shorten "a\0b" to "a".
    return std::string(literal, N - 1);
}
template <std::size_t N> std::u16string units(const char16_t (&literal)[N]) {
    return std::u16string(literal, N - 1);
}

// Class paths use slashes, as JNI does; the same name with dots is not found.
const char* const kBridge = "com/example/Bridge";

using fw::testing::LogCapture;

} // namespace

TEST(Utf16, WellFormedTextRoundTrips) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // U+1F451 shows the surrogate arithmetic: less 0x10000 it is 0xF451, whose upper ten bits give
    // D83D and lower ten DC51, against the four bytes F0 9F 91 91. The last row holds the two code
    // points on either side of the surrogate range, which must not be mistaken for surrogates. The
    // final e of the third text row is written \x65 because a plain e would be read as another
    // digit of the hex escape before it.
    const Case cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {bytes("a\0b\0"), units(u"a\0b\0")},
        {"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65", u"Cr\u00e8me br\u00fbl\u00e9e"},
        {"\xE5\x85\xAC\xE4\xB8\xBB", u"\u516c\u4e3b"},
        {"\xF0\x9F\x91\x91 \xF0\x9D\x84\x9E", u"\U0001F451 \U0001D11E"},
        // The edges of each encoded length.
        {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         u"\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF"},
        {"\xED\x9F\xBF\xEE\x80\x80", u"\ud7ff\ue000"},
    };
    // Each row is converted in both directions, so an error in one direction cannot be cancelled
    // by the same error in the other.
    for (const Case& c : cases) {
        Converted<std::u16string> wide = utf8ToUtf16(c.utf8);
        EXPECT_EQ(wide.text, c.utf16) << c.utf8;
        EXPECT_EQ(wide.invalidSequences, 0u) << c.utf8;
        Converted<std::string> narrow = utf16ToUtf8(c.utf16);
        EXPECT_EQ(narrow.text, c.utf8);
        EXPECT_EQ(narrow.invalidSequences, 0u) << c.utf8;
    }
}

TEST(Utf16, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
    struct Case {
        std::string utf8;
        std::u16string expected;
        std::size_t invalid;
        // Where the first bad sequence starts in the input: "ok" followed by a cut-off E2 82 gives
        // 2.
        std::size_t firstOffset;
    };
    // A replacement covers the longest prefix that could still have become a valid character. F0
    // 9F 91 is such a prefix, so its three bytes give one U+FFFD and the x after it is kept. After
    // E0 the byte 9F is not allowed, so E0, 9F and BF each count alone and give three.
    const Case cases[] = {
        {"a\xFF\x62", u"a\ufffdb", 1, 1},
        {"\xC0\x80", u"\ufffd\ufffd", 2, 0},                     // modified UTF-8's NUL
        {"\xC1\xBF", u"\ufffd\ufffd", 2, 0},                     // overlong
        {"\xE0\x9F\xBF", u"\ufffd\ufffd\ufffd", 3, 0},           // overlong three-byte form
        {"\xED\xA0\x80", u"\ufffd\ufffd\ufffd", 3, 0},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd", 4, 0}, // above U+10FFFF
        {"\xF0\x9F\x91x", u"\ufffdx", 1, 0},           // truncated inside, resumes at the breaking byte
        {"ok\xE2\x82", u"ok\ufffd", 1, 2},             // truncated at the end
        {"\x80\xBF", u"\ufffd\ufffd", 2, 0},           // stray continuation bytes
        {"\xF5\xF8\xFE", u"\ufffd\ufffd\ufffd", 3, 0}, // bytes that never lead
    };
    for (const Case& c : cases) {
        Converted<std::u16string> wide = utf8ToUtf16(c.utf8);
        // PrintToString escapes the bytes, which keeps the failure message readable although the
        // input is not valid UTF-8.
        EXPECT_EQ(wide.text, c.expected) << testing::PrintToString(c.utf8);
        EXPECT_EQ(wide.invalidSequences, c.invalid) << testing::PrintToString(c.utf8);
        EXPECT_EQ(wide.firstInvalidOffset, c.firstOffset) << testing::PrintToString(c.utf8);
    }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    struct Case {
        std::u16string utf16;
        std::string expected;
        std::size_t invalid;
        std::size_t firstOffset;
    };
    // EF BF BD is U+FFFD in UTF-8. In the last row the first D83D is followed by another high
    // surrogate, so it alone is replaced; the second must still pair with DC51 instead of being
    // swallowed with the first.
    const Case cases[] = {
        {units(u"x\xD83D"), "x\xEF\xBF\xBD", 1, 1},
        {units(u"\xDC51y"), "\xEF\xBF\xBDy", 1, 0},
        {units(u"\xDC51\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD", 2, 0}, // reversed pair
        {units(u"a\xD83D\xD83D\xDC51"), "a\xEF\xBF\xBD\xF0\x9F\x91\x91", 1, 1},
    };
    for (const Case& c : cases) {
        Converted<std::string> narrow = utf16ToUtf8(c.utf16);
        EXPECT_EQ(narrow.text, c.expected);
        EXPECT_EQ(narrow.invalidSequences, c.invalid);
        EXPECT_EQ(narrow.firstInvalidOffset, c.firstOffset);
    }
}

TEST(MethodSignature, ParsesSupportedDescriptorsAndRejectsOthers) {
    using T = ValueType;
    struct Good {
        const char* descriptor;
        std::vector<ValueType> parameters;
        ValueType result;
    };
    const Good good[] = {
        {"()V", {}, T::Void},
        {"()Ljava/lang/String;", {}, T::String},
        {"(Ljava/lang/String;Ljava/lang/String;)V", {T::String, T::String}, T::Void},
        {"(IZJFDLjava/lang/String;)Z",
         {T::Int, T::Boolean, T::Long, T::Float, T::Double, T::String},
         T::Boolean},
        {"(I)D", {T::Int}, T::Double},
    };
    for (const Good& g : good) {
        std::optional<MethodSignature> signature = MethodSignature::parse(g.descriptor);
        // Has to be fatal, since the lines below dereference the optional.
        ASSERT_TRUE(signature) << g.descriptor;
        EXPECT_EQ(signature->getParameterTypes(), g.parameters) << g.descriptor;
        EXPECT_EQ(signature->getReturnType(), g.result) << g.descriptor;
        EXPECT_EQ(signature->getDescriptor(), g.descriptor);
    }
    // The whole text must be one descriptor, so anything after the return type is refused, as in
    // "()VV". V is valid only as a return type, and a class name needs its closing semicolon.
    // Arrays, char and classes other than String are proper JNI types that this parser does not
    // support.
    const char* const bad[] = {"",
                               "V",
                               "()",
                               "(V)V",
                               "(I",
                               "()X",
                               "()VV",
                               "(Ljava/lang/String)V",
                               "(Ljava/lang/Object;)V",
                               "([I)V",
                               "(C)V",
                               "()[Ljava/lang/String;",
                               "(I)V trailing"};
    for (const char* descriptor : bad) {
        std::string error;
        EXPECT_FALSE(MethodSignature::parse(descriptor, &error)) << descriptor;
        EXPECT_FALSE(error.empty()) << descriptor;
    }
}

TEST(MethodSignature, ChecksArgumentsAgainstParameters) {
    std::optional<MethodSignature> signature = MethodSignature::parse("(Ljava/lang/String;I)V");
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->checkArguments({Value("a"), Value(1)}), "");
    EXPECT_NE(signature->checkArguments({Value("a")}), "");
    EXPECT_NE(signature->checkArguments({Value("a"), Value(int64_t{1})}), "");
    EXPECT_NE(signature->checkArguments({Value(1), Value("a")}), "");
    EXPECT_NE(signature->checkArguments({Value("a"), Value(1), Value(2)}), "");
}

// A fresh registry as the active backend, and the log captured.
class RegistryTest : public ::testing::Test {
protected:
    // Keeps the backend that was active so TearDown can restore it. Otherwise later tests would
    // find this test's registry in place of the default one.
    void SetUp() override { m_previous = setBackend(m_registry); }
    void TearDown() override { setBackend(m_previous); }

    // Each test gets its own fixture object and so an empty registry; names added by one test are
    // unknown to the next.
    std::shared_ptr<HostRegistry> m_registry = std::make_shared<HostRegistry>();
    std::shared_ptr<Backend> m_previous;
    LogCapture m_log;
};

TEST_F(RegistryTest, FoundMethodsAreCalledWithTheirArgumentsAndResults) {
    std::vector<std::string> calls;
    ASSERT_TRUE(m_registry->add(kBridge, "showBanner", "()V", [&](const std::vector<Value>&) {
        calls.push_back("showBanner");
        return Value();
    }));
    ASSERT_TRUE(m_registry->add(kBridge, "getBannerHeight", "()Ljava/lang/String;",
                                [](const std::vector<Value>&) { return Value("50"); }));
    ASSERT_TRUE(m_registry->add(kBridge, "setPair", "(Ljava/lang/String;Ljava/lang/String;)V",
                                [&](const std::vector<Value>& args) {
                                    calls.push_back(args[0].getString() + "|" + args[1].getString());
                                    return Value();
                                }));
    // Reads each argument with the getter that matches its letter in (IZJFD). to_string prints six
    // decimals, so 1.5f comes back as 1.500000, and 9000000000 does not fit in 32 bits, so it
    // shows that J keeps its full width.
    ASSERT_TRUE(
        m_registry->add(kBridge, "describe", "(IZJFD)Ljava/lang/String;", [](const std::vector<Value>& a) {
            return Value(std::to_string(a[0].getInt()) + (a[1].getBool() ? ",true," : ",false,") +
                         std::to_string(a[2].getLong()) + "," + std::to_string(a[3].getFloat()) + "," +
                         std::to_string(a[4].getDouble()));
        }));

    EXPECT_EQ(callStaticVoid(kBridge, "showBanner", "()V"), CallStatus::Done);
    EXPECT_EQ(callStaticString(kBridge, "getBannerHeight", "()Ljava/lang/String;"), "50");
    const std::string emoji = "\xF0\x9F\x91\x91";
    // The embedded NUL and the character outside the basic plane are the parts most easily lost on
    // the way through UTF-16.
    EXPECT_EQ(
        callStaticVoid(kBridge, "setPair", "(Ljava/lang/String;Ljava/lang/String;)V", {bytes("a\0b"), emoji}),
        CallStatus::Done);
    EXPECT_EQ(callStaticString(kBridge, "describe", "(IZJFD)Ljava/lang/String;",
                               {-7, true, int64_t{9000000000}, 1.5f, -0.25}),
              "-7,true,9000000000,1.500000,-0.250000");
    EXPECT_EQ(calls, (std::vector<std::string>{"showBanner", bytes("a\0b|") + emoji}));

    StaticMethod method = StaticMethod::find(kBridge, "showBanner", "()V");
    ASSERT_TRUE(method.isFound());
    EXPECT_EQ(method.getReturnType(), ValueType::Void);
    EXPECT_TRUE(method.call().isDone());
    EXPECT_TRUE(method.call().isDone());
    // One showBanner and one setPair through the helpers, then two calls on the same found method,
    // which can be reused.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(m_log.take().empty());
}

TEST_F(RegistryTest, FailedLookUpsAreNotFoundWithOneLogLineAndCallNothing) {
    int calls = 0;
    auto count = [&](const std::vector<Value>&) {
        ++calls;
        return Value();
    };
    ASSERT_TRUE(m_registry->add(kBridge, "showBanner", "()V", count));
    ASSERT_TRUE(m_registry->add(kBridge, "onApp", "(Ljava/lang/String;)V", count));
    struct Case {
        const char* classPath;
        // A std::string and not a pointer, so that one case can carry "showBanner\0x". Cut at the
        // NUL, that name would match the registered method.
        std::string name;
        const char* descriptor;
    };
    const Case cases[] = {
        {kBridge, "hideBanner", "()V"},                   // missing method
        {kBridge, "showBanner", "(Ljava/lang/String;)V"}, // other descriptor
        {kBridge, "showBanner", "()Ljava/lang/String;"},  // other return type
        {"com/example/Other", "showBanner", "()V"},       // missing class
        {"com.example.Bridge", "showBanner", "()V"},      // dots instead of slashes
        {"/com/example/Bridge", "showBanner", "()V"},
        {"", "showBanner", "()V"},
        {kBridge, "", "()V"},
        {kBridge, bytes("showBanner\0x"), "()V"},
        {kBridge, "showBanner", "()X"},  // malformed descriptor
        {kBridge, "showBanner", "(C)V"}, // unsupported type
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.classPath) + " " + c.name + " " + c.descriptor;
        StaticMethod method = StaticMethod::find(c.classPath, c.name, c.descriptor);
        EXPECT_FALSE(method.isFound()) << label;
        EXPECT_EQ(method.call().status, CallStatus::NotFound) << label;
        // Counted after both the look-up and the call, so the single line covers the two: calling
        // a method that was not found adds no second message.
        EXPECT_EQ(m_log.take().size(), 1u) << label;
        EXPECT_EQ(callStaticVoid(c.classPath, c.name, c.descriptor), CallStatus::NotFound) << label;
        EXPECT_EQ(callStaticString(c.classPath, c.name, c.descriptor), std::nullopt) << label;
        // Drops what the two helper calls logged, so the next case starts counting from zero.
        m_log.take();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(RegistryTest, MismatchedArgumentsFailWithoutCalling) {
    int calls = 0;
    ASSERT_TRUE(m_registry->add(kBridge, "onApp", "(Ljava/lang/String;)V", [&](const std::vector<Value>&) {
        ++calls;
        return Value();
    }));
    StaticMethod method = StaticMethod::find(kBridge, "onApp", "(Ljava/lang/String;)V");
    ASSERT_TRUE(method.isFound());
    // The method exists, so bad arguments give Failed and not NotFound. No argument, one of the
    // wrong type and one too many are each refused before the host function runs, with one log
    // line apiece.
    EXPECT_EQ(method.call().status, CallStatus::Failed);
    EXPECT_EQ(method.call({Value(1)}).status, CallStatus::Failed);
    EXPECT_EQ(method.call({Value("a"), Value("b")}).status, CallStatus::Failed);
    EXPECT_EQ(m_log.take().size(), 3u);
    EXPECT_EQ(calls, 0);
    // A string look-up of a void method does not run it either.
    EXPECT_EQ(callStaticString(kBridge, "onApp", "(Ljava/lang/String;)V", {"x"}), std::nullopt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(method.call({Value("a")}).status, CallStatus::Done);
    EXPECT_EQ(calls, 1);
}

TEST_F(RegistryTest, HostFailuresAreFailedCallsAndTheNextCallWorks) {
    // A C++ exception from a host function must not reach the caller. It is turned into a Failed
    // status, and its text goes to the log.
    ASSERT_TRUE(m_registry->add(kBridge, "fail", "()V", [](const std::vector<Value>&) -> Value {
        throw std::runtime_error("boom");
    }));
    ASSERT_TRUE(m_registry->add(kBridge, "wrongType", "()Ljava/lang/String;",
                                [](const std::vector<Value>&) { return Value(3); }));
    ASSERT_TRUE(m_registry->add(kBridge, "nothing", "()Ljava/lang/String;",
                                [](const std::vector<Value>&) { return Value(); }));
    ASSERT_TRUE(m_registry->add(kBridge, "ok", "()I", [](const std::vector<Value>&) { return Value(42); }));

    EXPECT_EQ(callStaticVoid(kBridge, "fail", "()V"), CallStatus::Failed);
    std::vector<std::string> lines = m_log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos) << lines[0];

    // The earlier failure leaves nothing behind that would spoil the next call.
    CallResult ok = StaticMethod::find(kBridge, "ok", "()I").call();
    EXPECT_TRUE(ok.isDone());
    EXPECT_EQ(ok.value, Value(42));

    // A result of another type than the descriptor declares is a failure and gives nullopt, which
    // keeps it apart from the empty string that a null result gives.
    EXPECT_EQ(callStaticString(kBridge, "wrongType", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_EQ(m_log.take().size(), 1u);
    // Java's null string reads as empty, as with the real VM.
    EXPECT_EQ(callStaticString(kBridge, "nothing", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(m_log.take().empty());
}

TEST_F(RegistryTest, StringsReachTheHostAsAJavaStringWouldCarryThem) {
    std::string received;
    ASSERT_TRUE(m_registry->add(kBridge, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                [&](const std::vector<Value>& args) {
                                    // Records the argument as the host sees it, after conversion:
                                    // a FF b has already become a, U+FFFD, b. The two bytes added
                                    // to the result are ill-formed in turn, and each becomes a
                                    // replacement on the way back.
                                    received = args[0].getString();
                                    return Value(received + "\xC0\x80");
                                }));
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(callStaticString(kBridge, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {"a\xFF\x62"}),
              "a" + replacement + "b" + replacement + replacement);
    EXPECT_EQ(received, "a" + replacement + "b");
    // One line for the argument and one for the result, although the result alone holds two bad
    // sequences.
    EXPECT_EQ(m_log.take().size(), 2u);

    const std::string wellFormed = bytes("\xC3\xA9\xE5\x85\xAC\xF0\x9F\x91\x91\0z");
    // Replaces the first echo under the same key; returning the argument untouched shows that
    // well-formed text, NUL included, makes the round trip unchanged.
    ASSERT_TRUE(m_registry->add(kBridge, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                [](const std::vector<Value>& args) { return args[0]; }));
    EXPECT_EQ(callStaticString(kBridge, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {wellFormed}),
              wellFormed);
    EXPECT_TRUE(m_log.take().empty());
}

TEST_F(RegistryTest, AddReplaceRemove) {
    // An unparseable descriptor and an empty function are both refused when they are added, with
    // one log line each, so neither waits to fail at call time.
    EXPECT_FALSE(m_registry->add(kBridge, "bad", "(X)V", [](const std::vector<Value>&) { return Value(); }));
    EXPECT_FALSE(m_registry->add(kBridge, "empty", "()V", HostFunction()));
    EXPECT_EQ(m_log.take().size(), 2u);
    EXPECT_FALSE(m_registry->contains(kBridge, "bad", "(X)V"));

    ASSERT_TRUE(m_registry->add(kBridge, "value", "()I", [](const std::vector<Value>&) { return Value(1); }));
    // Adding under an existing class, name and descriptor succeeds and replaces the function, so
    // the call below gives 2.
    ASSERT_TRUE(m_registry->add(kBridge, "value", "()I", [](const std::vector<Value>&) { return Value(2); }));
    EXPECT_EQ(StaticMethod::find(kBridge, "value", "()I").call().value, Value(2));
    EXPECT_TRUE(m_registry->contains(kBridge, "value", "()I"));
    EXPECT_TRUE(m_registry->remove(kBridge, "value", "()I"));
    // The result tells whether there was something to remove, so a second removal gives false.
    EXPECT_FALSE(m_registry->remove(kBridge, "value", "()I"));
    EXPECT_FALSE(StaticMethod::find(kBridge, "value", "()I").isFound());
    m_log.take();
}

TEST_F(RegistryTest, HostFunctionsMayCallTheBridgeAndCallsMayComeFromAnyThread) {
    std::atomic<int> inner{0};
    ASSERT_TRUE(m_registry->add(kBridge, "inner", "()V", [&](const std::vector<Value>&) {
        ++inner;
        return Value();
    }));
    // Changes the registry and calls through it again while a host function is running. A plain
    // mutex held during the call would deadlock here.
    ASSERT_TRUE(m_registry->add(kBridge, "outer", "()V", [&](const std::vector<Value>&) {
        m_registry->add(kBridge, "late", "()V", [](const std::vector<Value>&) { return Value(); });
        callStaticVoid(kBridge, "inner", "()V");
        return Value();
    }));
    std::vector<std::thread> threads;
    // Counts successes for one check at the end: four threads with 100 calls each must give 400.
    // Both counters are atomic because the threads raise them concurrently.
    std::atomic<int> done{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                if (callStaticVoid(kBridge, "outer", "()V") == CallStatus::Done) ++done;
            }
        });
    }
    // Joining comes before the counters are read and before the locals that the lambdas refer to
    // go away. Destroying a thread that is still joinable would end the process.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(done.load(), 400);
    EXPECT_EQ(inner.load(), 400);
    EXPECT_TRUE(m_registry->contains(kBridge, "late", "()V"));
}

// Does without the RegistryTest fixture because it needs to see the default backend, which the
// fixture replaces.
TEST(Backend, DefaultIsTheRegistrySingletonAndFoundMethodsKeepTheirBackend) {
    LogCapture log;
    EXPECT_EQ(getBackend().get(), &HostRegistry::getInstance());
    ASSERT_TRUE(HostRegistry::getInstance().add(kBridge, "where", "()Ljava/lang/String;",
                                                [](const std::vector<Value>&) { return Value("default"); }));
    StaticMethod fromDefault = StaticMethod::find(kBridge, "where", "()Ljava/lang/String;");

    auto other = std::make_shared<HostRegistry>();
    ASSERT_TRUE(other->add(kBridge, "where", "()Ljava/lang/String;",
                           [](const std::vector<Value>&) { return Value("other"); }));
    std::shared_ptr<Backend> previous = setBackend(other);
    EXPECT_EQ(previous.get(), &HostRegistry::getInstance());
    EXPECT_EQ(callStaticString(kBridge, "where", "()Ljava/lang/String;"), "other");
    // The method was found before the switch and stays with its backend, while a new look-up by
    // name goes to the current one.
    EXPECT_EQ(fromDefault.call().value, Value("default"));

    StaticMethod fromOther = StaticMethod::find(kBridge, "where", "()Ljava/lang/String;");
    // Observes the registry without owning it. After the reset below, the active backend slot and
    // fromOther are what keep it alive.
    std::weak_ptr<HostRegistry> watch = other;
    other.reset();
    // Passing null brings back the default registry and returns the one that was active. That
    // returned pointer is gone at the end of the statement, which leaves fromOther as the last
    // owner.
    EXPECT_EQ(setBackend(nullptr).get(), watch.lock().get());
    EXPECT_EQ(getBackend().get(), &HostRegistry::getInstance());
    EXPECT_FALSE(watch.expired()) << "a found method keeps its backend alive";
    EXPECT_EQ(fromOther.call().value, Value("other"));
    // Assigning an empty method releases that last reference, so the registry is destroyed here.
    fromOther = StaticMethod();
    EXPECT_TRUE(watch.expired());

    EXPECT_EQ(callStaticString(kBridge, "where", "()Ljava/lang/String;"), "default");
    // The singleton outlives the test, so its "where" entry is removed to keep it out of later
    // ones.
    HostRegistry::getInstance().clear();
    EXPECT_TRUE(log.take().empty());
}

TEST(Backend, LoadingWithoutAVmKeepsTheCurrentBackend) {
    LogCapture log;
    std::shared_ptr<Backend> before = getBackend();
    // Without a VM there is nothing to build a Java backend on, so loading reports JNI_ERR with
    // one log line, and calls keep going where they went before.
    EXPECT_EQ(onLoad(nullptr, kBridge), JNI_ERR);
    EXPECT_EQ(getBackend(), before);
    EXPECT_EQ(log.take().size(), 1u);
}
