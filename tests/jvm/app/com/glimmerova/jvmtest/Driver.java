package com.glimmerova.jvmtest;

import java.nio.charset.StandardCharsets;
import java.util.List;

// Loads the native test library (whose JNI_OnLoad sets up the framework's bridge) and checks the bridge's
// calls into Bridge from the Java side. Run through Main, in a class loader of its own, as an app would be.
public final class Driver {
    private static final String BRIDGE = "com/glimmerova/jvmtest/Bridge";
    private static final String[] NONE = {};

    private static int passed;
    private static int failed;

    static {
        System.loadLibrary("fwjnitest");
    }

    private Driver() {}

    static native String nativeBackendName();
    static native String nativeTakeLog();
    static native String nativeCall(String classPath, String name, String descriptor, String[] arguments);
    static native String nativeCallOnNewThread(String threadName, String classPath, String name, String descriptor,
                                               String[] arguments, int repeat);
    static native boolean nativeFindClassOnNewThread(String classPath);
    static native String nativeUtf8Hex(String text);
    static native String nativeStringFromUtf8Hex(String hex);

    private static void check(boolean condition, String what, Object detail) {
        if (condition) {
            passed++;
            System.out.println("ok   " + what);
        } else {
            failed++;
            System.out.println("FAIL " + what + " (" + detail + ")");
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected == null ? actual == null : expected.equals(actual), what,
              "expected <" + printable(expected) + "> got <" + printable(actual) + ">");
    }

    private static String printable(Object value) {
        if (value == null) return "null";
        StringBuilder out = new StringBuilder();
        for (char c : value.toString().toCharArray()) {
            if (c >= 0x20 && c < 0x7f) out.append(c);
            else out.append(String.format("\\u%04x", (int) c));
        }
        return out.toString();
    }

    static String hex(String text) {
        StringBuilder out = new StringBuilder();
        for (byte b : text.getBytes(StandardCharsets.UTF_8)) out.append(String.format("%02x", b & 0xff));
        return out.toString();
    }

    static String str(String text) { return "s:" + hex(text); }

    private static String call(String name, String descriptor, String... arguments) {
        return nativeCall(BRIDGE, name, descriptor, arguments);
    }

    private static int countLines(String log) {
        return log.isEmpty() ? 0 : log.split("\n").length;
    }

    public static int run() throws InterruptedException {
        checkEquals("jvm", nativeBackendName(), "JNI_OnLoad made the Java VM the active backend");
        checkEquals("", nativeTakeLog(), "loading logged nothing (anchor class and its loader found)");
        check(!nativeFindClassOnNewThread(BRIDGE), "plain FindClass on a native thread cannot see app classes",
              "the test would not show that look-ups go through the app's class loader");

        foundMethods();
        missingMethods();
        arguments();
        stringRoundTrips();
        illFormedText();
        exceptions();
        nativeThreads();

        System.out.println(passed + " passed, " + failed + " failed");
        return failed;
    }

    private static void foundMethods() {
        Bridge.takeCalls();
        checkEquals("done", call("showBanner", "()V"), "void method found and called");
        checkEquals(List.of("showBanner"), Bridge.takeCalls(), "showBanner ran once");
        checkEquals("done:" + hex("50"), call("getBannerHeight", "()Ljava/lang/String;"), "string result");
        checkEquals("done:", call("getNothing", "()Ljava/lang/String;"), "a null string result reads as empty");
        checkEquals("done:5", call("add", "(II)I", "i:2", "i:3"), "int arguments and result");
        checkEquals("done:true", call("isEven", "(I)Z", "i:4"), "boolean result");
        checkEquals("done:false", call("isEven", "(I)Z", "i:-3"), "boolean result false");
        checkEquals("done:" + hex("-7,true,9000000000,1.5,-0.25,\u00fc"),
                    call("describe", "(IZJFDLjava/lang/String;)Ljava/lang/String;", "i:-7", "z:1", "j:9000000000",
                         "f:1.5", "d:-0.25", str("\u00fc")),
                    "every argument type arrives intact");
        nativeTakeLog();
    }

    private static void missingMethods() {
        Bridge.takeCalls();
        String[][] cases = {
            {BRIDGE, "hideBanner", "()V", "missing method name"},
            {BRIDGE, "showBanner", "(Ljava/lang/String;)V", "existing name, other descriptor"},
            {BRIDGE, "showBanner", "()Ljava/lang/String;", "existing name, other return type"},
            {BRIDGE, "instanceOnly", "()V", "instance method is not a static one"},
            {"com/glimmerova/jvmtest/Nope", "showBanner", "()V", "missing class"},
            {"com.glimmerova.jvmtest.Bridge", "showBanner", "()V", "dotted class path"},
            {"com/glimmerova/jvmtest/BrokenInit", "run", "()V", "class whose initialiser throws"},
            {"com/glimmerova/jvmtest/BrokenInit", "run", "()V", "class whose initialiser threw before"},
            {BRIDGE, "showBanner", "()X", "malformed descriptor"},
        };
        for (String[] c : cases) {
            checkEquals("notfound", nativeCall(c[0], c[1], c[2], NONE), c[3] + ": not found");
            String log = nativeTakeLog();
            checkEquals(1, countLines(log), c[3] + ": one log line");
        }
        checkEquals(List.of(), Bridge.takeCalls(), "no failed look-up ran anything");
        checkEquals("done", call("showBanner", "()V"), "the bridge still works after failed look-ups");
    }

    private static void arguments() {
        Bridge.takeCalls();
        checkEquals("done", call("onApp", "(Ljava/lang/String;)V", str("https://example.org/app?id=7&x=\u00e9")),
                    "one string argument");
        checkEquals("https://example.org/app?id=7&x=\u00e9", Bridge.getLastArgument(), "onApp got the link");
        checkEquals("done", call("setPair", "(Ljava/lang/String;Ljava/lang/String;)V", str("left"), str("\u53f3")),
                    "two string arguments");
        checkEquals(List.of("onApp", "setPair:left|\u53f3"), Bridge.takeCalls(), "both calls recorded in order");

        checkEquals("failed", call("showBanner", "()V", str("extra")), "too many arguments: failed");
        checkEquals("failed", call("onApp", "(Ljava/lang/String;)V", "i:1"), "wrong argument type: failed");
        checkEquals("failed", call("onApp", "(Ljava/lang/String;)V"), "missing argument: failed");
        checkEquals(List.of(), Bridge.takeCalls(), "mismatched arguments call nothing");
        checkEquals(3, countLines(nativeTakeLog()), "each mismatch logged once");
    }

    private static final String[] SAMPLES = {
        "",
        "plain ascii",
        "Cr\u00e8me br\u00fbl\u00e9e, \u0141\u00f3d\u017a, \u00c5ngstr\u00f6m",
        "\u516c\u4e3b\u7684\u7f8e\u5bb9\u6c99\u9f99 \u304a\u59eb\u69d8",
        "\ud83d\udc51 crown, \ud83d\udc84 lipstick, \ud834\udd1e clef",
        "a\u0000b\u0000",
        "\u0000",
        "\u00e9\u516c\ud83d\udc51\u0000z\uffff\u0800\u07ff\u0080\u007f",
    };

    private static void stringRoundTrips() {
        for (String sample : SAMPLES) {
            String name = "\"" + printable(sample) + "\"";
            checkEquals(hex(sample), nativeUtf8Hex(sample), "Java to UTF-8 " + name);
            checkEquals(sample, nativeStringFromUtf8Hex(hex(sample)), "UTF-8 to Java " + name);
            checkEquals("done:" + hex(sample), call("echo", "(Ljava/lang/String;)Ljava/lang/String;", str(sample)),
                        "echo result " + name);
            checkEquals(sample, Bridge.getLastArgument(), "echo argument " + name);
            Bridge.setText(sample);
            checkEquals("done:" + hex(sample), call("getText", "()Ljava/lang/String;"), "host text " + name);
        }
        checkEquals("", nativeTakeLog(), "well-formed text logs nothing");
    }

    private static void illFormedText() {
        String[][] cases = {
            {"61ff62", "a\ufffdb", "a byte that never starts a character"},
            {"c080", "\ufffd\ufffd", "modified UTF-8 NUL"},
            {"eda0bdedb291", "\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd", "surrogates encoded one by one"},
            {"f09f9178", "\ufffdx", "truncated emoji"},
            {"e282", "\ufffd", "truncated at the end"},
            {"c1bf", "\ufffd\ufffd", "overlong form"},
            {"f4908080", "\ufffd\ufffd\ufffd\ufffd", "beyond U+10FFFF"},
        };
        for (String[] c : cases) {
            checkEquals(c[1], nativeStringFromUtf8Hex(c[0]), c[2] + ": replaced");
            check(nativeTakeLog().contains("ill-formed UTF-8"), c[2] + ": logged", "no log line");
        }
        checkEquals(hex("x\ufffdy\ufffd"), nativeUtf8Hex("x\ud83dy\udc51"), "unpaired surrogates from Java");
        check(nativeTakeLog().contains("unpaired surrogate"), "unpaired surrogates logged", "no log line");
    }

    private static void exceptions() {
        Bridge.takeCalls();
        checkEquals("failed", call("fail", "()V"), "a throwing void method is a failed call");
        String log = nativeTakeLog();
        check(log.contains("java.lang.IllegalStateException") && log.contains("boom \u00e9\u2713"),
              "the exception's class and message were logged", log);
        checkEquals("done", call("showBanner", "()V"), "the exception was cleared: next call works");
        checkEquals("failed", call("failWithString", "()Ljava/lang/String;"), "a throwing string method fails");
        check(nativeTakeLog().contains("UnsupportedOperationException: no text today"),
              "its exception was logged", "no log line");
        checkEquals("done:" + hex("50"), call("getBannerHeight", "()Ljava/lang/String;"), "and the next one works");
        checkEquals(List.of("fail", "showBanner", "failWithString", "getBannerHeight"), Bridge.takeCalls(),
                    "each call ran once");
    }

    private static void nativeThreads() throws InterruptedException {
        Bridge.takeCalls();
        Thread self = Thread.currentThread();
        checkEquals("done:" + hex("fw-native-one"),
                    nativeCallOnNewThread("fw-native-one", BRIDGE, "whoAmI", "()Ljava/lang/String;", NONE, 1),
                    "a native thread is attached under its own name and its call works");
        Thread first = Bridge.getLastThread();
        check(first != null && first != self, "the call ran on the native thread", first);
        if (first != null) first.join(5000);
        check(first != null && !first.isAlive(), "the native thread was detached when it ended", first);

        String sample = SAMPLES[4];
        checkEquals("done:" + hex(sample),
                    nativeCallOnNewThread("fw-native-two", BRIDGE, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                          new String[] {str(sample)}, 500),
                    "500 string calls on one native thread (class look-up through the app's loader each time)");
        Thread second = Bridge.getLastThread();
        check(second != null && second != first && second != self, "a second native thread got its own attach",
              second);
        if (second != null) second.join(5000);
        check(second != null && !second.isAlive(), "the second native thread was detached too", second);

        checkEquals("failed", nativeCallOnNewThread("fw-native-three", BRIDGE, "fail", "()V", NONE, 3),
                    "exceptions on a native thread fail each call and are cleared");
        checkEquals("notfound", nativeCallOnNewThread("fw-native-four", BRIDGE, "hideBanner", "()V", NONE, 1),
                    "missing method from a native thread");
        nativeTakeLog();
        checkEquals(1 + 500 + 3, Bridge.takeCalls().size(), "every native-thread call reached Java once");
    }
}
