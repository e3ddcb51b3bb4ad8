#pragma once
namespace engine {

// Registers the audio module's components (AudioSource) with the field registry; called from
// RegisterEngineComponents, and by tests that read templates with audio in them.
void RegisterAudioComponents();

}  // namespace engine
