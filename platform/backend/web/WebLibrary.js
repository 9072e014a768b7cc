// The page's side of the browser backend: WebGL drawing, SVG art and text rasterised by the
// browser, pointer and page events queued for the frame, Web Audio with its clips made by a
// worker, and lasting storage.
mergeInto(LibraryManager.library, {
  $OWIE: {
    gl: null,
    canvas: null,
    program: null,
    buffer: null,
    // Texture slots by id; 0 is never used. Each is {texture, state}: 0 pending, 1 ready,
    // -1 failed.
    textures: [null],
    freeIds: [],
    events: [],
    scratch: null,
    audio: null,
    // The clips made so far, as audio buffers by name, and the worker that makes them.
    clips: null,
    synth: null,
    // Playing sources by voice key, and those waiting for the first touch or their clip; made
    // when the page opens (the library is copied as text).
    voices: null,
    waiting: null,
    gestured: false,
    storageWarned: false,
    flushing: false,
    flushAgain: false,
    tabs: null,
    newTexture: function() {
      var id = OWIE.freeIds.length ? OWIE.freeIds.pop() : OWIE.textures.length;
      OWIE.textures[id] = {texture: null, state: 0};
      return id;
    },
    upload: function(id, source) {
      var slot = OWIE.textures[id];
      if (!slot) return;
      var gl = OWIE.gl;
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      slot.texture = t;
      slot.state = 1;
    },
    font: function(bold, italic, pixels) {
      return (italic ? 'italic ' : '') + (bold ? '700 ' : '400 ') + pixels + 'px Quicksand';
    },
    measure: function() {
      if (!OWIE.scratch) OWIE.scratch = document.createElement('canvas').getContext('2d');
      return OWIE.scratch;
    },
    // The pointer in the canvas's own pixels (y down).
    toCanvas: function(e) {
      var r = OWIE.canvas.getBoundingClientRect();
      var k = r.width > 0 ? OWIE.canvas.width / r.width : 1;
      return [(e.clientX - r.left) * k, (e.clientY - r.top) * k];
    },
    // Browsers keep sound off until the page has been touched: the audio context is made in
    // the first touch, and the loops asked for before it start then.
    unlockAudio: function() {
      OWIE.gestured = true;
      if (!OWIE.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        OWIE.audio = new Context();
        // Where every voice goes: a limiter (a compressor at its hardest, looking 3 ms ahead)
        // instead of letting sounds that add up clip.
        var limiter = OWIE.audio.createDynamicsCompressor();
        limiter.threshold.value = -1.5;
        limiter.knee.value = 0;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.002;
        limiter.release.value = 0.1;
        limiter.connect(OWIE.audio.destination);
        OWIE.mix = limiter;
        OWIE.startWaiting();
      }
      if (OWIE.audio.state === 'suspended' && !document.hidden) OWIE.audio.resume();
    },
    // The voices whose clip and the first touch are both there.
    startWaiting: function() {
      var waiting = OWIE.waiting;
      OWIE.waiting = new Map();
      waiting.forEach(function(v, voice) { OWIE.start(voice, v.name, v.loop, v.gain, v.rate); });
    },
    start: function(voice, name, loop, gain, rate) {
      var ctx = OWIE.audio, buffer = OWIE.clips.get(name);
      if (!ctx || !buffer) {
        OWIE.waiting.set(voice, {name: name, loop: loop, gain: gain, rate: rate});
        return;
      }
      var old = OWIE.voices.get(voice);
      if (old) old.source.stop();
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = rate || 1;
      var g = ctx.createGain();
      g.gain.value = gain;
      source.connect(g);
      g.connect(OWIE.mix);
      var entry = {source: source, gain: g};
      source.onended = function() {
        if (OWIE.voices.get(voice) === entry) OWIE.voices.delete(voice);
      };
      OWIE.voices.set(voice, entry);
      source.start();
    },
  },

  owie_web_open__deps: ['$OWIE'],
  owie_web_open: function() {
    var canvas = document.getElementById('canvas');
    if (!canvas) return 0;
    var gl = canvas.getContext('webgl', {alpha: false, antialias: true, premultipliedAlpha: true,
                                         preserveDrawingBuffer: false});
    if (!gl) return 0;
    OWIE.canvas = canvas;
    OWIE.gl = gl;
    OWIE.voices = new Map();
    OWIE.waiting = new Map();
    OWIE.clips = new Map();
    var vs = 'attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 size;' +
             'varying vec2 vt; varying vec4 vc;' +
             'void main() { vt = t; vc = vec4(c.rgb * c.a, c.a);' +
             ' gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0); }';
    var fs = 'precision mediump float; uniform sampler2D tex; varying vec2 vt; varying vec4 vc;' +
             'void main() { gl_FragColor = texture2D(tex, vt) * vc; }';
    function shader(type, text) {
      var s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    }
    var prog = gl.createProgram();
    gl.attachShader(prog, shader(gl.VERTEX_SHADER, vs));
    gl.attachShader(prog, shader(gl.FRAGMENT_SHADER, fs));
    gl.bindAttribLocation(prog, 0, 'p');
    gl.bindAttribLocation(prog, 1, 't');
    gl.bindAttribLocation(prog, 2, 'c');
    gl.linkProgram(prog);
    if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return 0;
    gl.useProgram(prog);
    OWIE.program = prog;
    OWIE.sizeAt = gl.getUniformLocation(prog, 'size');
    OWIE.buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, OWIE.buffer);
    for (var i = 0; i < 3; ++i) gl.enableVertexAttribArray(i);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
    gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    // Id 1: a white pixel that vertex colours tint, for plain colour.
    var white = OWIE.newTexture();
    OWIE.upload(white, new ImageData(new Uint8ClampedArray([255, 255, 255, 255]), 1, 1));

    function queue(type, x, y) { OWIE.events.push([type, x, y]); }
    var finger = null;
    canvas.addEventListener('pointerdown', function(e) {
      OWIE.unlockAudio();
      // Only the first finger down is the pointer, until it lifts.
      if (finger !== null) return;
      finger = e.pointerId;
      if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
      var p = OWIE.toCanvas(e);
      queue(1, p[0], p[1]);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function(e) {
      if (e.pointerId !== finger && (finger !== null || e.pointerType !== 'mouse')) return;
      var p = OWIE.toCanvas(e);
      queue(2, p[0], p[1]);
    });
    function up(e) {
      if (e.pointerId !== finger) return;
      finger = null;
      var p = OWIE.toCanvas(e);
      queue(3, p[0], p[1]);
    }
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    // Sound may only start inside a gesture; a touch's end counts where its start did not.
    window.addEventListener('touchend', OWIE.unlockAudio);
    window.addEventListener('keydown', function(e) {
      OWIE.unlockAudio();
      if (e.key === 'Escape' && !e.repeat) queue(4, 0, 0);
    });
    // The browser's back goes to the game as the back key; the page itself stays.
    history.pushState({owie: 1}, '');
    window.addEventListener('popstate', function() {
      history.pushState({owie: 1}, '');
      queue(4, 0, 0);
    });
    // No game time passes in the background; the frame loop stops there anyway, so the pause
    // is told at once rather than at a next frame that may never come.
    var shown = true;
    function visible(now) {
      if (now === shown) return;
      shown = now;
      if (OWIE.audio) {
        if (!now) OWIE.audio.suspend();
        else if (OWIE.gestured) OWIE.audio.resume();
      }
      Module['_owie_web_visibility'](now ? 0 : 1);
    }
    document.addEventListener('visibilitychange', function() { visible(!document.hidden); });
    // Leaving the page (a reload, another address) hides it without a visibility change in
    // every browser.
    window.addEventListener('pagehide', function() { visible(false); });
    window.addEventListener('pageshow', function() { visible(!document.hidden); });
    return 1;
  },

  owie_web_canvas_size__deps: ['$OWIE'],
  owie_web_canvas_size: function(widthOut, heightOut, ratioOut) {
    var c = OWIE.canvas;
    var ratio = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(c.clientWidth * ratio));
    var h = Math.max(1, Math.round(c.clientHeight * ratio));
    if (c.width !== w || c.height !== h) {
      c.width = w;
      c.height = h;
    }
    HEAP32[widthOut >> 2] = w;
    HEAP32[heightOut >> 2] = h;
    HEAPF32[ratioOut >> 2] = ratio;
  },

  // What a notch or the rounded corners cover, in CSS pixels: the page's CSS reads the
  // browser's env(safe-area-inset-*) into the padding of an element of its own.
  owie_web_safe_insets: function(leftOut, topOut, rightOut, bottomOut) {
    var probe = document.getElementById('safe-area');
    var style = probe ? getComputedStyle(probe) : null;
    var inset = function(side) { return style ? parseFloat(style['padding' + side]) || 0 : 0; };
    HEAPF32[leftOut >> 2] = inset('Left');
    HEAPF32[topOut >> 2] = inset('Top');
    HEAPF32[rightOut >> 2] = inset('Right');
    HEAPF32[bottomOut >> 2] = inset('Bottom');
  },

  owie_web_next_event__deps: ['$OWIE'],
  owie_web_next_event: function(typeOut, xOut, yOut) {
    var e = OWIE.events.shift();
    if (!e) return 0;
    HEAP32[typeOut >> 2] = e[0];
    HEAPF32[xOut >> 2] = e[1];
    HEAPF32[yOut >> 2] = e[2];
    return 1;
  },

  owie_web_begin__deps: ['$OWIE'],
  owie_web_begin: function(r, g, b) {
    var gl = OWIE.gl;
    gl.viewport(0, 0, OWIE.canvas.width, OWIE.canvas.height);
    gl.uniform2f(OWIE.sizeAt, OWIE.canvas.width, OWIE.canvas.height);
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(r, g, b, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  },

  owie_web_draw__deps: ['$OWIE'],
  owie_web_draw: function(id, vertices, count, cx, cy, cw, ch) {
    var gl = OWIE.gl;
    var slot = OWIE.textures[id];
    if (!slot || slot.state !== 1 || count <= 0) return;
    if (cw >= 0) {
      gl.enable(gl.SCISSOR_TEST);
      // Scissor boxes count from the bottom.
      gl.scissor(cx, OWIE.canvas.height - cy - ch, cw, ch);
    } else {
      gl.disable(gl.SCISSOR_TEST);
    }
    gl.bindTexture(gl.TEXTURE_2D, slot.texture);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + count * 8),
                  gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, count);
  },

  owie_web_texture_svg__deps: ['$OWIE'],
  owie_web_texture_svg: function(bytes, length, width, height) {
    var id = OWIE.newTexture();
    var slot = OWIE.textures[id];
    var url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + length)],
                                           {type: 'image/svg+xml'}));
    var img = new Image();
    img.onload = function() {
      URL.revokeObjectURL(url);
      if (OWIE.textures[id] !== slot) return;
      var c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      c.getContext('2d').drawImage(img, 0, 0, width, height);
      OWIE.upload(id, c);
    };
    img.onerror = function() {
      URL.revokeObjectURL(url);
      slot.state = -1;
    };
    img.src = url;
    return id;
  },

  owie_web_texture_state__deps: ['$OWIE'],
  owie_web_texture_state: function(id) {
    var slot = OWIE.textures[id];
    return slot ? slot.state : -1;
  },

  owie_web_texture_free__deps: ['$OWIE'],
  owie_web_texture_free: function(id) {
    var slot = OWIE.textures[id];
    if (!slot) return;
    if (slot.texture) OWIE.gl.deleteTexture(slot.texture);
    OWIE.textures[id] = null;
    OWIE.freeIds.push(id);
  },

  owie_web_text_width__deps: ['$OWIE'],
  owie_web_text_width: function(text, length, bold, italic, pixels) {
    var ctx = OWIE.measure();
    ctx.font = OWIE.font(bold, italic, pixels);
    return Math.round(ctx.measureText(UTF8ToString(text, length)).width);
  },

  owie_web_font_metrics__deps: ['$OWIE'],
  owie_web_font_metrics: function(bold, italic, pixels, ascentOut, descentOut) {
    var ctx = OWIE.measure();
    ctx.font = OWIE.font(bold, italic, pixels);
    var m = ctx.measureText('Hg');
    HEAP32[ascentOut >> 2] = Math.ceil(m.fontBoundingBoxAscent || pixels * 0.8);
    HEAP32[descentOut >> 2] = Math.ceil(m.fontBoundingBoxDescent || pixels * 0.25);
  },

  // A piece of text in white on a transparent canvas, tinted when drawn, like the desktop's.
  owie_web_text_texture__deps: ['$OWIE'],
  owie_web_text_texture: function(text, length, bold, italic, pixels, ascent, height, widthOut) {
    var s = UTF8ToString(text, length);
    var font = OWIE.font(bold, italic, pixels);
    var ctx = OWIE.measure();
    ctx.font = font;
    // Italic and rounded glyphs reach a little past their advance.
    var w = Math.max(1, Math.ceil(ctx.measureText(s).width + pixels * 0.15));
    var c = document.createElement('canvas');
    c.width = w;
    c.height = Math.max(1, height);
    var g = c.getContext('2d');
    g.font = font;
    g.fillStyle = '#fff';
    g.textBaseline = 'alphabetic';
    g.fillText(s, 0, ascent);
    var id = OWIE.newTexture();
    OWIE.upload(id, c);
    HEAP32[widthOut >> 2] = w;
    return id;
  },

  // Asks the worker for clip `index` from its recipe; owie_web_clip_made(index, seconds, ms)
  // answers when it is made (seconds < 0: it could not be). The first ask starts the worker.
  owie_web_make_clip__deps: ['$OWIE'],
  owie_web_make_clip: function(index, name, recipe, length) {
    if (!OWIE.synth) {
      var names = [];
      var made = function(i, seconds, ms) { Module['_owie_web_clip_made'](i, seconds, ms); };
      var none = {postMessage: function(m) { made(m.index, -1, 0); }};
      try {
        OWIE.synth = new Worker('synth-worker.js');
      } catch (e) {
        console.error('The sound maker cannot start: ' + e);
        OWIE.synth = none;
      }
      OWIE.synth.names = names;
      OWIE.synth.onmessage = function(e) {
        var m = e.data;
        if (m.error) {
          console.error('Sound clip ' + names[m.index] + ': ' + m.error);
          made(m.index, -1, 0);
          return;
        }
        var buffer = new AudioBuffer({length: m.samples.length, numberOfChannels: 1,
                                      sampleRate: m.rate});
        buffer.copyToChannel(m.samples, 0);
        OWIE.clips.set(names[m.index], buffer);
        OWIE.startWaiting();
        made(m.index, buffer.duration, m.ms);
      };
      // A worker that cannot start makes nothing: every clip asked for stays silent.
      OWIE.synth.onerror = function(e) {
        console.error('The sound maker cannot start: ' + (e.message || 'no worker'));
        names.forEach(function(n, i) { if (!OWIE.clips.has(n)) made(i, -1, 0); });
        none.names = names;
        OWIE.synth = none;
      };
    }
    OWIE.synth.names[index] = UTF8ToString(name);
    OWIE.synth.postMessage({index: index, name: OWIE.synth.names[index],
                            recipe: UTF8ToString(recipe, length)});
  },

  owie_web_audio_running__deps: ['$OWIE'],
  owie_web_audio_running: function() {
    return OWIE.audio && OWIE.audio.state === 'running' ? 1 : 0;
  },

  owie_web_audio_play__deps: ['$OWIE'],
  owie_web_audio_play: function(voice, name, loop, gain, rate) {
    OWIE.start(voice, UTF8ToString(name), loop, gain, rate);
  },

  owie_web_audio_stop__deps: ['$OWIE'],
  owie_web_audio_stop: function(voice) {
    OWIE.waiting.delete(voice);
    var v = OWIE.voices.get(voice);
    if (!v) return;
    OWIE.voices.delete(voice);
    v.source.stop();
  },

  owie_web_audio_gain__deps: ['$OWIE'],
  owie_web_audio_gain: function(voice, gain) {
    var w = OWIE.waiting.get(voice);
    if (w) w.gain = gain;
    var v = OWIE.voices.get(voice);
    if (v) v.gain.gain.value = gain;
  },

  // Lasting storage: the preferences folder lives in IndexedDB. Storage that is refused or full
  // is said once; the game plays on with what it has in memory.
  owie_web_storage_mount__deps: ['$OWIE', '$IDBFS', 'owie_web_storage_flush'],
  owie_web_storage_mount: function(folder) {
    var path = UTF8ToString(folder);
    try {
      FS.mkdir(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      Module['_owie_web_storage_ready'](0);
      return;
    }
    FS.syncfs(true, function(err) {
      if (err && !OWIE.storageWarned) {
        OWIE.storageWarned = true;
        console.warn('Saved progress cannot be read in this browser: ' + err);
      }
      // Another tab of the game saved: take its progress in, as that tab takes ours.
      if (!err && typeof BroadcastChannel !== 'undefined') {
        OWIE.tabs = new BroadcastChannel('owie-clinic-preferences');
        OWIE.tabs.onmessage = function() { _owie_web_storage_flush(); };
      }
      Module['_owie_web_storage_ready'](err ? 0 : 1);
    });
  },

  // Every tab keeps a copy of the file; IndexedDB holds the one they share. Under the storage's
  // lock (tabs take turns), the shared file is read in, the game puts its own changes over it,
  // and the result is written back: two tabs never undo each other. One at a time; a flush
  // asked for during one runs again when it ends.
  owie_web_storage_flush__deps: ['$OWIE', '$IDBFS'],
  owie_web_storage_flush: function() {
    if (OWIE.flushing) {
      OWIE.flushAgain = true;
      return;
    }
    OWIE.flushing = true;
    var warn = function(err) {
      if (err && !OWIE.storageWarned) {
        OWIE.storageWarned = true;
        console.warn('Progress cannot be saved in this browser (storage full or refused): ' + err);
      }
    };
    var cycle = function(release) {
      var done = function() {
        release();
        OWIE.flushing = false;
        if (OWIE.flushAgain) {
          OWIE.flushAgain = false;
          _owie_web_storage_flush();
        }
      };
      FS.syncfs(true, function(err) {
        if (err) {
          warn(err);
          return done();
        }
        if (!Module['_owie_web_storage_merge']()) return done();
        FS.syncfs(false, function(err) {
          warn(err);
          if (!err) {
            Module['_owie_web_storage_copied']();
            if (OWIE.tabs) OWIE.tabs.postMessage('saved');
          }
          done();
        });
      });
    };
    // Plain http on a network address has no locks: the tabs then merely merge.
    if (navigator.locks) {
      navigator.locks.request('owie-clinic-preferences', function() {
        return new Promise(function(resolve) { cycle(resolve); });
      });
    } else {
      cycle(function() {});
    }
  },

  owie_web_console__deps: ['$OWIE'],
  owie_web_console: function(level, text) {
    var s = UTF8ToString(text);
    if (level >= 2) console.error(s);
    else if (level === 1) console.warn(s);
    else console.log(s);
  },

  // The address query, decoded, into the caller's buffer; returns its length in bytes.
  owie_web_query: function(out, size) {
    var s = decodeURIComponent(location.search.replace(/^\?/, '').replace(/\+/g, ' '));
    stringToUTF8(s, out, size);
    return lengthBytesUTF8(s);
  },

  owie_web_open_url: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // Tells the page's script (and tests) how the game is doing: Module.onFirstFrame(),
  // Module.onFailure(text), Module.onBotFinished(report).
  owie_web_notify: function(what, text) {
    var handler = Module[UTF8ToString(what)];
    if (handler) handler(text ? UTF8ToString(text) : '');
  },
});
