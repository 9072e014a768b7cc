#pragma once

namespace game {

// Easy touch, for the youngest and for children who cannot drag: a tap lifts a tool and a tap
// on one of its glowing spots sends it there to work by itself. A grown-ups' setting, kept in
// the preferences (off unless set).
class EasyTouch {
public:
    static constexpr const char* kKey = "EasyTouch";
    static bool On();
    static void Set(bool on);
};

}  // namespace game
