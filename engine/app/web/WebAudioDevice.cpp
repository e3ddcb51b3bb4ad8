#include "engine/app/web/WebAudioDevice.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/app/web/WebAudioRing.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

WebAudioDevice* playing = nullptr;
AudioMixer* playingMixer = nullptr;

// How the page plays: the numbers are the ones the page script returns and takes.
enum PagePath { NoWebAudio = 0, RingPath = 1, QueuePath = 2, ScriptPath = 3 };

// The context, and the gesture that lets it start. Returns the mode the page can do best
// (`threads`: this build can run the mixer on a thread of its own).
EM_JS(int, sj_audio_open, (int sampleRate, int threads), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  // A latency hint of 0 asks for the device's smallest buffer ("interactive" may pick more).
  let context;
  try {
    context = new Context({latencyHint : 0, sampleRate : sampleRate});
  } catch (e) {
    context = new Context({latencyHint : 0});
  }
  const worklet = !!(context.audioWorklet && window.AudioWorkletNode);
  const shared = threads && self.crossOriginIsolated && typeof SharedArrayBuffer !== 'undefined';
  const audio = {context : context, node : null, buffer : 0, paused : false, stats : null};
  audio.start = () => {
    if (!audio.paused && context.state !== 'running') context.resume();
  };
  // touchstart is not a gesture that may start sound; the end of the touch is.
  for (const type of ['touchend', 'mousedown', 'keydown']) document.addEventListener(type, audio.start, true);
  Module.sjAudio = audio;
  return worklet ? (shared ? 1 : 2) : 3;
});

// Frames the worklet's queue starts at, for a mode (it deepens after underruns): the device
// takes its buffer (the base latency) in one burst of render calls, so the ring holds one burst
// and a margin for the mixer thread's wake-up; the message queue must also outlast a frame of
// the game and the reports' spacing. The page may set Module.sjAudioQueueFrames to measure
// another start.
EM_JS(int, sj_audio_queue_frames, (int mode), {
  if (Module.sjAudioQueueFrames) return Module.sjAudioQueueFrames;
  const context = Module.sjAudio.context;
  const burst = Math.ceil((context.baseLatency || 0.01) * context.sampleRate / 128) * 128;
  return mode == 1 ? burst + 256 : burst + 1024;
});

// The node for a mode, once the browser has loaded the worklet's script (a page file). For
// the ring, where it lies in the shared memory; for the queue, the main thread mixes into
// `buffer` and sends copies. Should the worklet not load, the script processor plays instead.
EM_JS(void, sj_audio_connect, (int mode, int counters, int samples, int capacity, int queueFrames, int maxQueueFrames,
                               int bufferFrames), {
  const audio = Module.sjAudio;
  const context = audio.context;
  const rate = context.sampleRate;
  audio.mode = mode == 1 ? 'ring' : mode == 2 ? 'queue' : 'script';
  audio.queueFrames = queueFrames;
  audio.startQueueFrames = queueFrames;

  const announce = (what, queueSeconds) => {
    const base = context.baseLatency || 0;
    const output = context.outputLatency || 0;
    const total = queueSeconds + base + output;
    const ms = (s) => (s * 1000).toFixed(1) + ' ms';
    console.log('audio: playing at ' + rate + ' Hz, ' + ms(total) + ' to the speaker (' + what + ' ' + ms(queueSeconds) +
                ', base ' + ms(base) + ', output ' + ms(output) + ')');
    Module.sjAudioTerms = {mode : audio.mode, queue : queueSeconds, base : base, output : output};
    Module.sjAudioLatency = total;
  };

  const useScript = () => {
    audio.mode = 'script';
    const node = context.createScriptProcessor(bufferFrames, 0, 2);
    audio.buffer = _malloc(bufferFrames * 2 * 4);
    // What it played and how much of it was heard; a block the main thread was late for is
    // the browser's silence, which this node cannot see (underrun stays unknown).
    audio.stats = {played : 0, audible : 0, underrun : null};
    node.onaudioprocess = (event) => {
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      const frames = left.length;
      _sj_web_mix(audio.buffer, frames);
      const mixed = HEAPF32.subarray(audio.buffer >> 2, (audio.buffer >> 2) + frames * 2);
      let audible = 0;
      for (let i = 0; i < frames; ++i) {
        left[i] = mixed[2 * i];
        right[i] = mixed[2 * i + 1];
        if (Math.abs(left[i]) > 1e-4 || Math.abs(right[i]) > 1e-4) ++audible;
      }
      audio.stats = {played : audio.stats.played + frames, audible : audio.stats.audible + audible, underrun : null};
    };
    node.connect(context.destination);
    audio.node = node;
    // A block is mixed before the one playing ends and waits behind it.
    let said = false;
    const say = () => {
      if (context.state !== 'running' || said) return;
      said = true;
      announce('script processor block', bufferFrames / rate);
    };
    context.addEventListener('statechange', say);
    say();
  };
  if (mode == 3) return useScript();

  // The worklet's figures. After an underrun the queue keeps what was missing more (rounded
  // up to whole render calls, up to `maxQueueFrames`; the ring's thread does the same on its
  // side). The mean queued over half a second of sound at one depth is the queue's term of the
  // latency, said again whenever the depth changes.
  let measured = {queueFrames : 0, from : 0, sum : 0, reports : 0};
  let underrunSeen = 0;
  let posted = 0;
  const onReport = (report) => {
    audio.stats = report;
    if (audio.mode == 'ring') {
      audio.queueFrames = report.queueFrames;
    } else if (report.underrun > underrunSeen) {
      const missing = Math.ceil((report.underrun - underrunSeen) / 128) * 128;
      audio.queueFrames = Math.min(audio.queueFrames + missing, maxQueueFrames);
    }
    underrunSeen = report.underrun;
    if (measured.queueFrames != audio.queueFrames) {
      measured = {queueFrames : audio.queueFrames, from : report.played, sum : 0, reports : 0, said : false};
    }
    measured.sum += report.meanQueued;
    ++measured.reports;
    if (!measured.said && report.played - measured.from >= rate / 2) {
      measured.said = true;
      announce(audio.mode == 'ring' ? 'ring from the mixer thread' : 'queue from the main thread',
               measured.sum / measured.reports / rate);
    }
    if (audio.mode == 'queue') topUp(report.consumed);
  };
  // The main thread's part of the queue: mixes what the worklet lacks of its depth.
  const topUp = (consumed) => {
    const frames = Math.floor((audio.queueFrames - (posted - consumed)) / 128) * 128;
    if (frames <= 0 || !audio.node) return;
    _sj_web_mix(audio.buffer, frames);
    const chunk = HEAPF32.slice(audio.buffer >> 2, (audio.buffer >> 2) + frames * 2);
    audio.node.port.postMessage(chunk, [chunk.buffer]);
    posted += frames;
  };

  context.audioWorklet.addModule('audio-worklet.js').then(() => {
    if (Module.sjAudio !== audio) return;  // closed meanwhile
    const options = {mode : audio.mode};
    if (mode == 1) {
      Object.assign(options, {memory : HEAPF32.buffer, counters : counters, samples : samples, capacity : capacity});
    } else {
      audio.buffer = _malloc(maxQueueFrames * 2 * 4);
    }
    const node = new AudioWorkletNode(context, 'socketjam-mix', {numberOfInputs : 0, numberOfOutputs : 1,
                                                                 outputChannelCount : [2], processorOptions : options});
    node.port.onmessage = (event) => onReport(event.data);
    node.connect(context.destination);
    audio.node = node;
    if (mode == 2) topUp(0);
  }, (error) => {
    if (Module.sjAudio !== audio) return;
    console.warn('audio: the audio worklet does not load (' + error + '); playing through a script processor');
    // The script processor pulls the mix on this thread: the mixer's own thread stops first.
    if (mode == 1) _sj_web_audio_main_thread();
    useScript();
  });
});

EM_JS(int, sj_audio_rate, (), { return Module.sjAudio.context.sampleRate; });

EM_JS(void, sj_audio_close, (), {
  const audio = Module.sjAudio;
  if (!audio) return;
  Module.sjAudio = null;
  if (audio.node) {
    audio.node.disconnect();
    if (audio.node.port) audio.node.port.onmessage = null;
    audio.node.onaudioprocess = null;
  }
  audio.context.close();
  if (audio.buffer) _free(audio.buffer);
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

WebAudioDevice::WebAudioDevice() = default;

WebAudioDevice::~WebAudioDevice() { Stop(); }

void WebAudioDevice::Start(AudioMixer& mixer) {
  Stop();
  int mode = sj_audio_open(AudioMixer::SampleRate, emscripten_has_threading_support() ? 1 : 0);
  if (mode == NoWebAudio) {
    Log::Error("audio: this browser has no Web Audio; playing silently");
    return;
  }
  if (const int rate = sj_audio_rate(); rate != AudioMixer::SampleRate) {
    Log::Warning("audio: the browser plays at " + std::to_string(rate) + " Hz, not " +
                 std::to_string(AudioMixer::SampleRate) + "; it resamples the mix");
  }
  mixer_ = &mixer;
  playing = this;
  playingMixer = &mixer;
  const int queueFrames = mode == ScriptPath ? 0 : sj_audio_queue_frames(mode);
  if (mode == RingPath) {
    ring_ = std::make_unique<WebAudioRing>(mixer, static_cast<std::uint32_t>(queueFrames));
    if (!ring_->Start()) {
      ring_.reset();
      mode = QueuePath;
    }
  }
  if (ring_) {
    const auto& shared = ring_->shared();
    sj_audio_connect(mode, static_cast<int>(reinterpret_cast<std::uintptr_t>(&shared.written)),
                     static_cast<int>(reinterpret_cast<std::uintptr_t>(shared.samples)),
                     static_cast<int>(WebAudioRing::CapacityFrames), static_cast<int>(ring_->queueFrames()),
                     static_cast<int>(WebAudioRing::MaxQueueFrames), BufferFrames);
  } else {
    sj_audio_connect(mode, 0, 0, 0, queueFrames, MaxMessageQueueFrames, BufferFrames);
  }
}

void WebAudioDevice::Stop() {
  if (!mixer_) return;
  sj_audio_close();
  // The mixer's thread is joined before the mixer is let go (the ring's block stays: a closing
  // context may still read it).
  if (ring_) ring_->Stop();
  ring_.reset();
  mixer_ = nullptr;
  if (playing == this) {
    playing = nullptr;
    playingMixer = nullptr;
  }
}

void WebAudioDevice::MixOnMainThread() {
  if (ring_) ring_->Stop();
  ring_.reset();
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

// The page's audio node calls in here (queue and script modes: on the main thread).
extern "C" EMSCRIPTEN_KEEPALIVE void sj_web_mix(float* out, int frames) {
  engine::WebAudioDevice::MixInto(out, frames > 0 ? static_cast<std::size_t>(frames) : 0);
}

// The page, when the worklet the ring was made for does not load.
extern "C" EMSCRIPTEN_KEEPALIVE void sj_web_audio_main_thread() {
  if (engine::playing) engine::playing->MixOnMainThread();
}
