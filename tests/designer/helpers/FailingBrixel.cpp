// A compiler tool that fails, for the builder's tests: it reports a problem, leaves a damaged
// TITLE.kvn behind (which the builder must not take) and exits with code 1. With
// VELMORAN_FAILING_BRIXEL_WAIT_FOR set to a file's path it first runs on until that file
// exists, as a slow compile would until the test lets it end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: Brixel.exe SKIN\n", stderr);
        return 2;
    }
    const std::string title = argv[1];
    std::printf("Brixel: compiling skin source %s\n", title.c_str());
    std::fflush(stdout);
    if (const char* release = std::getenv("VELMORAN_FAILING_BRIXEL_WAIT_FOR"))
        while (!std::filesystem::exists(release))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (std::FILE* kvn = std::fopen((title + ".kvn").c_str(), "wb")) {
        std::fputs("not a whole skin", kvn);
        std::fclose(kvn);
    }
    std::fprintf(stderr, "%s:6: error: made to fail\n", title.c_str());
    return 1;
}
