#pragma once

namespace owie {

class WorldHooks;

// Registers "Animator" and "ParticleEffect" for scene data.
void RegisterAnimationTypes();
// Advances the hooks' world's animators, then its particle effects, in the Advance phase of
// every frame by the frame's delta time, until the hooks go.
void AttachAnimation(WorldHooks& hooks);

}  // namespace owie
