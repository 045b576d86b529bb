// pngnorm IN.png OUT.png: rewrites a picture as plain 8-bit RGBA without any metadata chunk,
// so the committed pictures depend only on their pixels.
#include "png_io.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pngnorm IN.png OUT.png\n");
        return 2;
    }
    try {
        writePng(argv[2], readPng(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pngnorm: %s\n", e.what());
        return 1;
    }
    return 0;
}
