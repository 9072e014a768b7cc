/*
 * Supplies component types for scene tests and registers them by name, so that scene files can
 * create them and fill their fields. RegisterTestTypes has to run before such a file is loaded.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/scene/OperationBinding.h"
#include "platform/scene/TypeRegistry.h"

namespace owie::test {

// Small component types that exercise every kind of scene field.
class Probe : public Component {
public:
    int32_t count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    Vec3 offset;
    Color tint;
    Ref<SceneObject> other;
    std::vector<Ref<SceneObject>> targets;
    OperationBinding onPress;
    // What the referenced object's name was when this one was created.
    std::string otherNameAtCreate;
    std::vector<std::string> calls;

    // Keeps what the reference gave at this moment, so a test can tell whether it was already
    // resolved when the component was created.
    void OnCreate() override { otherNameAtCreate = other ? other->Name() : "(none)"; }
    void Hello() { calls.push_back("Hello"); }
    void Say(std::string text) { calls.push_back(text); }
    // Adds to the same count a scene file can set: a field of 2 and then Count(3) give 5.
    void Count(int32_t n) { count += n; }
};

class Linker : public Component {
public:
    Ref<Probe> probe;
};

inline void RegisterTestTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("other", &Probe::other)
        .Field("targets", &Probe::targets)
        .Field("onPress", &Probe::onPress)
        .Operation("Hello", &Probe::Hello)
        .Operation("Say", &Probe::Say)
        .Operation("Count", &Probe::Count);
    r.Add<Linker>("Linker").Field("probe", &Linker::probe);
}

}  // namespace owie::test
