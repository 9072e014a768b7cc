#pragma once

#include <string>

#include "platform/scene/TypeRegistry.h"

namespace owie {

// A call that scene data binds to a button or an animation event:
// {"target": "Canvas", "component": "MenuManager", "operation": "ShowPopUpMenu",
//  "argument": "PopUps/PopUpRate"}. The target defaults to the object holding the binding.
struct OperationBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    OperationArg argument;

    bool Bound() const { return !operation.empty(); }
    // Calls the operation; false (with a warning) when its target is gone.
    bool Invoke() const;
};

template <>
struct FieldCodec<OperationBinding> {
    static constexpr const char* kName = "operation binding";
    static void Read(const Json& j, OperationBinding& v, LoadContext& ctx);
    static Json Write(const OperationBinding& v);
    static void Copy(const OperationBinding& s, OperationBinding& d, const CloneMap& map);
};

}  // namespace owie
