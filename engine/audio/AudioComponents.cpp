/*
 * Passes registration on to AudioSource, which registers its own type.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents() { AudioSource::RegisterType(); }

}  // namespace engine
