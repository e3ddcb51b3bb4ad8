// The game's sound on the browser's audio thread: plays the mix the game made, 128 frames a
// render call, from one of two queues (the node's processorOptions say which):
//
//   ring    the wasm memory is shared (a cross-origin isolated page): the game's mixer thread
//           writes interleaved stereo into a ring in that memory and this reads it, with frame
//           counters beside it (written, read, underrun, the depth kept); after each read it
//           wakes the mixer thread, which tops the ring up at once (and keeps it deeper after
//           an underrun)
//   queue   the memory is not shared: the page's main thread sends mixed chunks through the
//           node's port (their buffers transferred, not copied) and this plays them in order
//
// Either way a render call that finds too little plays silence for what is missing and counts
// it as underrun frames. Every ReportEvery calls the port gets the figures (frames played,
// underrun, audible, and the mean queued before each call, which is the queue's part of the
// latency); the main thread also tops the message queue up on them.
'use strict';

const ReportEvery = 4;  // render calls: about 10 ms at 48 kHz
const Audible = 1e-4;   // a frame louder than this on either channel was heard

class SocketJamMix extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.mode = o.mode;
    if (this.mode === 'ring') {
      this.counters = new Int32Array(o.memory, o.counters, 4);  // [written, read, underrun, depth kept]
      this.samples = new Float32Array(o.memory, o.samples, o.capacity * 2);
      this.capacity = o.capacity;
    } else {
      this.chunks = [];  // Float32Array, interleaved
      this.offset = 0;   // frames of chunks[0] already played
      this.queued = 0;
      this.port.onmessage = (event) => {
        this.chunks.push(event.data);
        this.queued += event.data.length / 2;
      };
    }
    this.played = 0;
    this.underrun = 0;
    this.audible = 0;
    this.consumed = 0;
    this.fillSum = 0;
    this.calls = 0;
    this.started = false;  // nothing missing counts before the first mix arrived
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    const frames = left.length;
    const got = this.mode === 'ring' ? this.readRing(left, right, frames) : this.readQueue(left, right, frames);
    for (let i = got; i < frames; ++i) {
      left[i] = 0;
      right[i] = 0;
    }
    if (got > 0) this.started = true;
    if (this.started) {
      this.played += frames;
      if (got < frames) {
        this.underrun += frames - got;
        if (this.mode === 'ring') Atomics.store(this.counters, 2, this.underrun);
      }
    }
    for (let i = 0; i < got; ++i) {
      if (Math.abs(left[i]) > Audible || Math.abs(right[i]) > Audible) ++this.audible;
    }
    this.consumed += got;
    if (++this.calls % ReportEvery === 0) {
      this.port.postMessage({ consumed: this.consumed, played: this.played, underrun: this.underrun,
                              audible: this.audible, meanQueued: this.fillSum / ReportEvery,
                              queueFrames: this.mode === 'ring' ? Atomics.load(this.counters, 3) : undefined });
      this.fillSum = 0;
    }
    return true;
  }

  readRing(left, right, frames) {
    const written = Atomics.load(this.counters, 0);
    const read = Atomics.load(this.counters, 1);
    const queued = (written - read) | 0;
    this.fillSum += queued;
    const got = Math.min(frames, Math.max(0, queued));
    for (let i = 0; i < got; ++i) {
      const at = (((read + i) >>> 0) % this.capacity) * 2;
      left[i] = this.samples[at];
      right[i] = this.samples[at + 1];
    }
    if (got > 0) {
      Atomics.store(this.counters, 1, (read + got) | 0);
      Atomics.notify(this.counters, 1);
    }
    return got;
  }

  readQueue(left, right, frames) {
    this.fillSum += this.queued;
    let got = 0;
    while (got < frames && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const take = Math.min(frames - got, chunk.length / 2 - this.offset);
      for (let i = 0; i < take; ++i) {
        left[got + i] = chunk[2 * (this.offset + i)];
        right[got + i] = chunk[2 * (this.offset + i) + 1];
      }
      got += take;
      this.offset += take;
      if (this.offset * 2 >= chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    this.queued -= got;
    return got;
  }
}

registerProcessor('socketjam-mix', SocketJamMix);
