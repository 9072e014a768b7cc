/*
 * Registers the component type and its one scene-set field under the names scenes use.
 */
#include "game/Scripts/Level/TargetItem.h"

#include "platform/scene/TypeRegistry.h"

namespace game {

void TargetItem::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<TargetItem>("TargetItem")
        .Field("imageHolderForAnimatedSprite", &TargetItem::imageHolderForAnimatedSprite);
}

}  // namespace game
