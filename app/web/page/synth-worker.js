// Makes the game's sound clips from their recipes, one after another, beside the page's frames:
// {index, name, recipe} in, {index, samples, rate, ms} (or {index, error}) out, the samples
// handed over without a copy.
importScripts('owie-synth.js');
const synth = OwieSynth();

self.onmessage = async (event) => {
  const m = await synth;
  const {index, name, recipe} = event.data;
  const began = performance.now();
  const text = new TextEncoder().encode(recipe);
  const source = m.lengthBytesUTF8(name) + 1;
  const names = m._malloc(source), bytes = m._malloc(text.length + 1);
  m.stringToUTF8(name, names, source);
  m.HEAPU8.set(text, bytes);
  const frames = m._owie_synth_render(names, bytes, text.length);
  m._free(names);
  m._free(bytes);
  if (frames <= 0) {
    self.postMessage({index, error: m.UTF8ToString(m._owie_synth_error())});
    return;
  }
  const at = m._owie_synth_samples() >> 2;
  const samples = m.HEAPF32.slice(at, at + frames);
  self.postMessage({index, samples, rate: m._owie_synth_rate(), ms: performance.now() - began},
                   [samples.buffer]);
};
