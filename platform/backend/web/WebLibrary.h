/*
 * Forms the C-linkage boundary through which the game reaches the page's canvas, text, audio,
 * storage and browser calls. Textures and voices cross as plain numbers, and calls with more than
 * one result fill out-pointers supplied by the caller.
 */
#pragma once

// The page's functions (WebLibrary.js) as C++ sees them.
extern "C" {
// C linkage keeps these names unmangled, so the page's functions can be matched to them by name.
int owie_web_open();
void owie_web_canvas_size(int* width, int* height, float* ratio);
void owie_web_safe_insets(float* left, float* top, float* right, float* bottom);
// The kind written to type is one of the WebEvent values below.
int owie_web_next_event(int* type, float* x, float* y);
void owie_web_begin(float r, float g, float b);
void owie_web_draw(int texture, const float* vertices, int count, int clipX, int clipY,
                   int clipWidth, int clipHeight);
int owie_web_texture_svg(const char* bytes, int length, int width, int height);
int owie_web_texture_state(int texture);
void owie_web_texture_free(int texture);
int owie_web_text_width(const char* text, int length, int bold, int italic, int pixels);
void owie_web_font_metrics(int bold, int italic, int pixels, int* ascent, int* descent);
int owie_web_text_texture(const char* text, int length, int bold, int italic, int pixels,
                          int ascent, int height, int* width);
void owie_web_make_clip(int index, const char* name, const char* recipe, int length);
int owie_web_audio_running();
// A double reaches JavaScript as an ordinary number and holds whole ids exactly up to 2^53; stop
// and gain take the same voice value.
void owie_web_audio_play(double voice, const char* clip, int loop, float gain, float rate);
void owie_web_audio_stop(double voice);
void owie_web_audio_gain(double voice, float gain);
void owie_web_storage_mount(const char* folder);
void owie_web_storage_flush();
void owie_web_console(int level, const char* text);
int owie_web_query(char* out, int size);
void owie_web_open_url(const char* url);
void owie_web_notify(const char* handler, const char* text);
}

namespace owie {
// Event kinds of owie_web_next_event.
enum WebEvent { kWebPress = 1, kWebMove = 2, kWebRelease = 3, kWebBack = 4 };
// The white pixel the page makes first, for plain colour.
constexpr int kWebWhiteTexture = 1;
}  // namespace owie
