#include "engine/app/web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

WebAudioDevice* playing = nullptr;
AudioMixer* playingMixer = nullptr;

// The context, its node, and the gesture that lets it start. The node asks for two output
// channels and no input; what it is given is de-interleaved into them.
EM_JS(int, sj_audio_open, (int sampleRate, int bufferFrames), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  let context;
  try {
    context = new Context({latencyHint : 'interactive', sampleRate : sampleRate});
  } catch (e) {
    context = new Context({latencyHint : 'interactive'});
  }
  const node = context.createScriptProcessor(bufferFrames, 0, 2);
  const bytes = bufferFrames * 2 * 4;
  const buffer = _malloc(bytes);
  node.onaudioprocess = (event) => {
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    const frames = left.length;
    _sj_web_mix(buffer, frames);
    const mixed = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2);
    for (let i = 0; i < frames; ++i) {
      left[i] = mixed[2 * i];
      right[i] = mixed[2 * i + 1];
    }
  };
  node.connect(context.destination);
  const audio = {context : context, node : node, buffer : buffer, paused : false};
  // Whenever the sound starts (after a gesture, or at once where the browser allows it), the
  // context says how far behind the mix the speaker is.
  context.onstatechange = () => {
    if (context.state !== 'running' || Module.sjAudioLatency !== undefined) return;
    const latency = (context.baseLatency || 0) + (context.outputLatency || 0) + bufferFrames / context.sampleRate;
    console.log('audio: playing at ' + context.sampleRate + ' Hz, ' + Math.round(latency * 1000) + ' ms to the speaker');
    Module.sjAudioLatency = latency;
  };
  const start = () => {
    if (!audio.paused && context.state !== 'running') context.resume();
  };
  // touchstart is not a gesture that may start sound; the end of the touch is.
  for (const type of ['touchend', 'mousedown', 'keydown']) document.addEventListener(type, start, true);
  audio.start = start;
  Module.sjAudio = audio;
  return context.sampleRate;
});

EM_JS(void, sj_audio_close, (), {
  const audio = Module.sjAudio;
  if (!audio) return;
  audio.node.disconnect();
  audio.node.onaudioprocess = null;
  audio.context.close();
  _free(audio.buffer);
  Module.sjAudio = null;
});

EM_JS(void, sj_audio_pause, (int paused), {
  const audio = Module.sjAudio;
  if (!audio) return;
  audio.paused = !!paused;
  if (paused) {
    audio.context.suspend();
  } else {
    audio.start();
  }
});

}  // namespace

WebAudioDevice::~WebAudioDevice() { Stop(); }

void WebAudioDevice::Start(AudioMixer& mixer) {
  Stop();
  const int rate = sj_audio_open(AudioMixer::SampleRate, BufferFrames);
  if (rate == 0) {
    Log::Error("audio: this browser has no Web Audio; playing silently");
    return;
  }
  if (rate != AudioMixer::SampleRate) {
    Log::Warning("audio: the browser plays at " + std::to_string(rate) + " Hz, not " +
                 std::to_string(AudioMixer::SampleRate) + "; it resamples the mix");
  }
  mixer_ = &mixer;
  playing = this;
  playingMixer = &mixer;
}

void WebAudioDevice::Stop() {
  if (!mixer_) return;
  sj_audio_close();
  mixer_ = nullptr;
  if (playing == this) {
    playing = nullptr;
    playingMixer = nullptr;
  }
}

void WebAudioDevice::SetPaused(bool paused) {
  if (mixer_) sj_audio_pause(paused ? 1 : 0);
}

void WebAudioDevice::MixInto(float* out, std::size_t frames) {
  if (!playingMixer) {
    std::fill(out, out + frames * AudioMixer::Channels, 0.0f);
    return;
  }
  playingMixer->Mix(out, frames);
}

}  // namespace engine

// The page's audio node calls in here.
extern "C" EMSCRIPTEN_KEEPALIVE void sj_web_mix(float* out, int frames) {
  engine::WebAudioDevice::MixInto(out, frames > 0 ? static_cast<std::size_t>(frames) : 0);
}
