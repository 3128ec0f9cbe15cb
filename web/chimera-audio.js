// The game's speaker in a browser, run on the audio thread: it plays the samples the game mixes
// on the page's thread, keeping a short queue of them and asking for more before it runs dry.
// It also counts the samples it has played that were not silence, and tells the page now and
// then, so that the page can show that sound is heard.
"use strict";

class ChimeraSpeaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { low, chunk } = options.processorOptions;
    this.low = low;  // ask for more once fewer samples than this are queued
    this.chunk = chunk;  // and for this many more than it takes to get back to low
    this.queue = [];  // Float32Arrays, the first one played from offset on
    this.offset = 0;
    this.queued = 0;
    this.asked = false;
    this.heard = 0;
    this.told = 0;
    this.sinceTold = 0;
    this.port.onmessage = (event) => {
      this.queue.push(event.data);
      this.queued += event.data.length;
      this.asked = false;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let at = 0;
    while (at < out.length && this.queue.length > 0) {
      const head = this.queue[0];
      const count = Math.min(out.length - at, head.length - this.offset);
      for (let i = 0; i < count; ++i) {
        const sample = head[this.offset + i];
        out[at + i] = sample;
        if (sample !== 0) ++this.heard;
      }
      at += count;
      this.offset += count;
      this.queued -= count;
      if (this.offset === head.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    // What the queue lacks stays silent: the game was busy, and the sound goes on late.
    if (!this.asked && this.queued < this.low) {
      this.asked = true;
      this.port.postMessage({ want: this.low + this.chunk - this.queued });
    }
    this.sinceTold += out.length;
    if (this.heard !== this.told && this.sinceTold >= sampleRate / 4) {
      this.port.postMessage({ heard: this.heard });
      this.told = this.heard;
      this.sinceTold = 0;
    }
    return true;
  }
}

registerProcessor("chimera-speaker", ChimeraSpeaker);
