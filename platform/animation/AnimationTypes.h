#pragma once

namespace owie {

class World;

// Registers "Animator" and "ParticleEffect" for scene data.
void RegisterAnimationTypes();
// Advances the world's animators, then its particle effects, in the Advance phase of every
// frame by the frame's delta time. Returns the world's id for that work.
int AttachAnimation(World& world);

}  // namespace owie
