// The speaker in a browser: Web Audio plays the engine's Audio mix. An audio worklet
// (chimera-audio.js, served beside the page) asks the page's thread for samples as its queue
// runs low, and the mix is made here in answer; where the browser has no worklet, a script
// processor pulls the mix on the page's thread itself. Browsers start a page's sound only in
// answer to the player, so the context waits, silent, for the first touch, click or key.
#include "platform/app/AudioDevice.h"

#include <algorithm>
#include <vector>

#include <emscripten/emscripten.h>

#include "platform/audio/Audio.h"

namespace chimera {

namespace {

// The page has one speaker; the worklet's requests reach it through this.
Audio* playing = nullptr;
// The most samples one request may ask for: the worklet's queue refills by little more than
// its low mark, the script processor by one buffer.
constexpr int kMaxRequest = 8192;
std::vector<float> mixBuffer;

// The bodies are JavaScript.
// clang-format off
EM_JS(int, chimera_audio_open, (int rate, float* buffer, int capacity), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({ sampleRate: rate, latencyHint: "interactive" });
  } catch (e) {
    try {
      context = new Context();
    } catch (e2) {
      return 0;
    }
  }
  var speaker = { context: context, heard: 0, kind: "" };
  Module.chimeraSpeaker = speaker;
  var mix = function (frames) {
    frames = Math.min(frames, capacity);
    _chimera_audio_mix(buffer, frames);
    return HEAPF32.slice(buffer >> 2, (buffer >> 2) + frames);
  };
  // The fallback resamples when the browser keeps its own rate; sound effects bear the
  // straight-line interpolation.
  var scriptProcessor = function () {
    var node = context.createScriptProcessor(1024, 0, 1);
    var step = rate / context.sampleRate;
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer.getChannelData(0);
      var samples = mix(Math.max(1, Math.round(out.length * step)));
      for (var i = 0; i < out.length; ++i) {
        var at = i * step, first = Math.min(samples.length - 1, Math.floor(at)), t = at - Math.floor(at);
        out[i] = samples[first] * (1 - t) + samples[Math.min(samples.length - 1, first + 1)] * t;
        if (out[i] !== 0) ++speaker.heard;
      }
    };
    node.connect(context.destination);
    speaker.kind = "script processor";
  };
  if (context.audioWorklet && context.sampleRate === rate && typeof AudioWorkletNode === "function") {
    context.audioWorklet.addModule("chimera-audio.js").then(function () {
      // About 35 ms queued: what a busy frame of the game may keep the page's thread away.
      var node = new AudioWorkletNode(context, "chimera-speaker", {
        numberOfInputs: 0, outputChannelCount: [1], processorOptions: { low: 1536, chunk: 768 },
      });
      node.port.onmessage = function (event) {
        if (event.data.want) {
          var samples = mix(event.data.want);
          node.port.postMessage(samples, [samples.buffer]);
        }
        if (event.data.heard !== undefined) speaker.heard = event.data.heard;
      };
      node.connect(context.destination);
      speaker.kind = "audio worklet";
    }).catch(function (error) {
      console.warn("audio: no audio worklet (" + error + "); a script processor plays instead");
      scriptProcessor();
    });
  } else {
    scriptProcessor();
  }
  // Until then, and after the browser has stopped the sound by itself, every touch asks again.
  var unlock = function () {
    if (context.state !== "running" && !document.hidden && !speaker.closed) context.resume();
  };
  speaker.events = ["touchend", "pointerup", "mousedown", "keydown"];
  speaker.unlock = unlock;
  speaker.events.forEach(function (type) {
    window.addEventListener(type, unlock, true);
  });
  // A page sent away is silent and spends nothing on sound until it shows again.
  speaker.away = function () {
    if (document.hidden && context.state === "running") {
      speaker.wasRunning = true;
      context.suspend();
    } else if (!document.hidden && speaker.wasRunning) {
      speaker.wasRunning = false;
      context.resume();
    }
  };
  document.addEventListener("visibilitychange", speaker.away);
  return 1;
});

EM_JS(void, chimera_audio_close, (), {
  var speaker = Module.chimeraSpeaker;
  if (!speaker) return;
  speaker.closed = true;
  document.removeEventListener("visibilitychange", speaker.away);
  speaker.events.forEach(function (type) {
    window.removeEventListener(type, speaker.unlock, true);
  });
  speaker.context.close();
  Module.chimeraSpeaker = undefined;
});
// clang-format on

}  // namespace

// Called by the page's audio code with a place in the heap for frames samples.
extern "C" EMSCRIPTEN_KEEPALIVE void chimera_audio_mix(float* out, int frames) {
  std::fill(out, out + std::max(frames, 0), 0.0f);
  if (playing) playing->Mix(out, frames);
}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(Audio& audio, std::string& error) {
  Close();
  mixBuffer.assign(kMaxRequest, 0.0f);
  playing = &audio;
  if (!chimera_audio_open(Audio::kSampleRate, mixBuffer.data(), kMaxRequest)) {
    playing = nullptr;
    error = "this browser has no Web Audio";
    return false;
  }
  device_ = 1;
  return true;
}

void AudioDevice::Close() {
  if (device_ != 0) chimera_audio_close();
  playing = nullptr;
  device_ = 0;
  subsystemStarted_ = false;
}

}  // namespace chimera
