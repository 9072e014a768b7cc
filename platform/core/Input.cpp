/*
 * Keeps the pointer state in shared statics. BeginFrame must come first each frame, since it
 * clears the edges and fixes the point the axes measure from.
 */
#include "platform/core/Input.h"

namespace owie {

float Input::Axis(std::string_view name) {
    if (name == "Mouse X") return (position_.x - frameStart_.x) * kAxisScale;
    if (name == "Mouse Y") return (position_.y - frameStart_.y) * kAxisScale;
    return 0;
}

void Input::BeginFrame() {
    down_ = up_ = back_ = false;
    frameStart_ = position_;
}

void Input::MovePointer(Vec2 position) {
    position_ = position;
}

void Input::PressPointer(Vec2 position) {
    position_ = position;
    // A repeated press while already held raises no new down edge.
    if (!held_) down_ = true;
    held_ = true;
}

void Input::ReleasePointer(Vec2 position) {
    position_ = position;
    if (held_) up_ = true;
    held_ = false;
}

void Input::Reset() {
    position_ = frameStart_ = {};
    down_ = held_ = up_ = back_ = false;
    multiTouch_ = true;
}

}  // namespace owie
