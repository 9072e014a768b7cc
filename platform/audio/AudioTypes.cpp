/*
 * Enters AudioSource in the shared type registry through its own RegisterType.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

void RegisterAudioTypes() {
    AudioSource::RegisterType(TypeRegistry::Get());
}

}  // namespace owie
