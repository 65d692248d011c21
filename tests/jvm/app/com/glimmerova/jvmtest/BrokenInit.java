package com.glimmerova.jvmtest;

// A class whose initialisation throws, as a host class that cannot be used.
public final class BrokenInit {
    static final int VALUE = compute();

    private BrokenInit() {}

    private static int compute() { throw new IllegalStateException("broken static initialiser"); }

    public static void run() {}
}
