package com.glimmerova.gametest;

// A GL ES context on an EGL pbuffer, current on the calling thread: the host's surface for the contract test.
final class GlSurface {
    private GlSurface() {}

    // Null when the context is current, else why none can be had.
    static native String open(int width, int height);

    static native void close();

    static native void seedRandom(int seed);
}
