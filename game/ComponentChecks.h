#pragma once

#include <cstddef>
#include <string>

#include "platform/scene/LoadContext.h"

namespace game {

// Reports a problem with the component's scene data at `type`'s field `field`, or with the
// component as a whole when `field` is empty.
inline void Problem(owie::LoadContext& ctx, const std::string& type, const std::string& field,
                    const std::string& what) {
    ctx.fieldPath = field.empty() ? type : type + "." + field;
    ctx.Problem(what);
}

// The name of entry `i` of a list field, as problems show it.
inline std::string Entry(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

}  // namespace game
