#pragma once

#include <string>

namespace owie {

// What a screenshot shows, in numbers: a frame that is one colour is blank, and magenta is
// the colour of the placeholder drawn for missing art.
struct FrameReport {
    int width = 0, height = 0;
    double dominantShare = 0;     // share of pixels in the most common colour
    double placeholderShare = 0;  // share of pure magenta pixels
    int distinctColours = 0;
};

bool AnalyseFrame(const std::string& pngPath, FrameReport& report, std::string* error);
// Empty when the frame looks like a real picture; otherwise why not.
std::string FrameProblem(const FrameReport& report);

}  // namespace owie
