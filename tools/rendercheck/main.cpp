/*
 * Passes each named image through AnalyseFrame and FrameProblem and prints a line of figures for
 * those it can read. A bad image does not stop the rest: the exit status is 1 if at least one was
 * unreadable or had a problem, 2 if none was named, otherwise 0.
 */
#include <cstdio>
#include <string>

#include "tools/rendercheck/FrameCheck.h"

// owie-framecheck FILE.png...: exits non-zero when a frame is blank or shows missing art.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: owie-framecheck FILE.png...\n");
        return 2;
    }
    int bad = 0;
    for (int i = 1; i < argc; ++i) {
        owie::FrameReport report;
        std::string error;
        if (!owie::AnalyseFrame(argv[i], report, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++bad;
            continue;
        }
        std::string problem = owie::FrameProblem(report);
        std::printf("%s: %dx%d, %d colours, most common %.1f%%, placeholder %.3f%%%s%s\n", argv[i],
                    report.width, report.height, report.distinctColours, report.dominantShare * 100,
                    report.placeholderShare * 100, problem.empty() ? "" : ": ", problem.c_str());
        bad += problem.empty() ? 0 : 1;
    }
    return bad == 0 ? 0 : 1;
}
