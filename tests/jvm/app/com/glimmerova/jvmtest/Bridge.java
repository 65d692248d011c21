package com.glimmerova.jvmtest;

import java.util.ArrayList;
import java.util.List;

// The host side of the contract: static methods that record how they were called.
public final class Bridge {
    private static final List<String> calls = new ArrayList<>();
    private static String lastArgument;
    private static Thread lastThread;
    private static String text = "";

    private Bridge() {}

    private static synchronized void record(String call) {
        calls.add(call);
        lastThread = Thread.currentThread();
    }

    static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    static synchronized String getLastArgument() { return lastArgument; }
    static synchronized Thread getLastThread() { return lastThread; }
    static synchronized void setText(String value) { text = value; }

    public static void showBanner() { record("showBanner"); }

    public static String getBannerHeight() {
        record("getBannerHeight");
        return "50";
    }

    public static void onApp(String link) {
        synchronized (Bridge.class) { lastArgument = link; }
        record("onApp");
    }

    public static void setPair(String first, String second) { record("setPair:" + first + "|" + second); }

    public static String echo(String value) {
        synchronized (Bridge.class) { lastArgument = value; }
        record("echo");
        return value;
    }

    public static synchronized String getText() {
        record("getText");
        return text;
    }

    public static String getNothing() {
        record("getNothing");
        return null;
    }

    public static String describe(int i, boolean z, long j, float f, double d, String s) {
        record("describe");
        return i + "," + z + "," + j + "," + f + "," + d + "," + s;
    }

    public static int add(int a, int b) { return a + b; }

    public static boolean isEven(int value) { return value % 2 == 0; }

    public static void fail() {
        record("fail");
        throw new IllegalStateException("boom \u00e9\u2713");
    }

    public static String failWithString() {
        record("failWithString");
        throw new UnsupportedOperationException("no text today");
    }

    public static String whoAmI() {
        record("whoAmI");
        return Thread.currentThread().getName();
    }

    // Not static: a static look-up must not find it.
    public void instanceOnly() {}
}
