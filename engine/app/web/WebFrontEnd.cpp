#include "engine/app/web/WebFrontEnd.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/app/RunSchedule.h"
#include "engine/app/web/PageCanvas.h"
#include "engine/app/web/WebAudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavRecorderDevice.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Display.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/BoundedLines.h"
#include "engine/services/Services.h"
#include "engine/store/web/BrowserStorage.h"

namespace engine {
namespace {

// The smallest share of the canvas the game may ask to draw at.
constexpr float kLeastScale = 0.1f;
// A frame after a stall (a busy tab) reaches the game as at most this long.
constexpr double kLongestFrame = 0.25;
// The newest analytics lines kept in the page's storage.
constexpr std::size_t kAnalyticsBytes = 64 * 1024;

WebFrontEnd* current = nullptr;

// Tells the page why the game cannot run on this device, in place of the canvas.
EM_JS(void, sj_page_fail, (const char* message), {
  const text = UTF8ToString(message);
  if (Module.sjShowFailure) Module.sjShowFailure(text);
});

EM_JS(void, sj_console_log, (const char* line), { console.log(UTF8ToString(line)); });

// Analytics in the page: each event on the console, and the newest of them in one bounded
// storage value beside the settings (there is no lasting file to append to).
AnalyticsService::Sink PageAnalytics(std::string key) {
  return [key = std::move(key)](const std::string& line, std::string& why) {
    sj_console_log(("analytics: " + line).c_str());
    std::string text;
    std::string error;
    if (browser_storage::Get(key, &text, &error) == browser_storage::Status::Unavailable) {
      why = error;
      return false;
    }
    return browser_storage::Set(key, BoundedLines::Append(text, line, kAnalyticsBytes), &why);
  };
}

// What the canvas draws at, for the page's tests: the full size (CSS pixels times the device
// pixel ratio) and the share of it the game asked for.
EM_JS(void, sj_page_canvas_size, (int fullWidth, int fullHeight, int width, int height), {
  Module.sjCanvasSize = {full : [ fullWidth, fullHeight ], drawn : [ width, height ]};
});

// WebGL names itself "WebKit WebGL" to the page; the rasteriser underneath, where the browser
// tells it, says whether a GPU draws (multisampling is cheap) or the CPU does (SwiftShader,
// llvmpipe: every extra sample costs a frame's worth of shading).
EM_JS(int, sj_page_software_rasterizer, (), {
  const gl = GLctx;
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
  if (name) console.log('page: WebGL draws with ' + name);
  return /SwiftShader|llvmpipe|softpipe|swrast/i.test(name) ? 1 : 0;
});

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  static_cast<WebFrontEnd*>(user)->SetHidden(event->hidden != 0);
  return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebFrontEnd> WebFrontEnd::Open(AppConfig config, std::string* error) {
  std::unique_ptr<WebFrontEnd> frontEnd(new WebFrontEnd());
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;  // the renderer chooses its own multisampling
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  frontEnd->context_ = emscripten_webgl_create_context(PageCanvas, &attributes);
  if (frontEnd->context_ <= 0) {
    *error = "this browser gives no WebGL 2 context";
    sj_page_fail("Socket Jam needs WebGL 2, which this browser or device does not offer. "
                 "Try an up-to-date Chrome, Firefox or Safari.");
    return nullptr;
  }
  emscripten_webgl_make_context_current(frontEnd->context_);
  auto renderer = std::make_unique<Gles3Renderer>();
  std::string why;
  if (!renderer->Init(&why)) {
    *error = "the renderer does not start (" + why + ")";
    sj_page_fail(("Socket Jam cannot draw on this device: " + why).c_str());
    return nullptr;
  }
  if (sj_page_software_rasterizer()) renderer->SetSamples(1);
  std::unique_ptr<AudioDevice> audio;
  if (!config.recordAudio.empty()) {
    audio = std::make_unique<WavRecorderDevice>(config.recordAudio);
  } else {
    audio = std::make_unique<WebAudioDevice>();
  }
  frontEnd->app_ = std::make_unique<Application>(std::move(config), std::move(renderer), std::move(audio));
  Application& app = *frontEnd->app_;
  app.services().analytics().SetSink(PageAnalytics(app.services().analytics().file().string()));
  frontEnd->input_.Listen(app.input());
  emscripten_set_visibilitychange_callback(frontEnd.get(), EM_FALSE, OnVisibility);
  frontEnd->FitDisplay();
  current = frontEnd.get();
  Log::Info("page: " + std::to_string(frontEnd->shownWidth_) + " x " + std::to_string(frontEnd->shownHeight_) +
            " pixels, WebGL 2");
  return frontEnd;
}

WebFrontEnd::~WebFrontEnd() {
  if (current == this) current = nullptr;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  app_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

WebFrontEnd* WebFrontEnd::Current() { return current; }

WebAudioDevice* WebFrontEnd::soundCard() { return dynamic_cast<WebAudioDevice*>(&app_->audio().device()); }

void WebFrontEnd::Run(RunSchedule& schedule) {
  schedule_ = &schedule;
  // A driver plays the run alone, as in a window.
  input_.SetEnabled(!schedule.hasDriver());
  // 0 frames a second: the browser's own frame callback, at the screen's refresh.
  emscripten_set_main_loop_arg(&WebFrontEnd::FrameCallback, this, 0, EM_FALSE);
}

void WebFrontEnd::FrameCallback(void* self) { static_cast<WebFrontEnd*>(self)->Frame(); }

void WebFrontEnd::Frame() {
  if (over_ || hidden_) return;
  input_.Flush();
  FitDisplay();
  if (!schedule_->NextFrame()) {
    over_ = true;
    emscripten_cancel_main_loop();
    if (onOver) onOver();
    // The page says the run is over: its sound ends with it (the context is closed).
    if (WebAudioDevice* card = soundCard()) card->Stop();
    return;
  }
  const double now = emscripten_get_now();
  double length = 1.0 / app_->clock().targetFrameRate();
  if (!schedule_->reproducible() && lastFrameAt_ > 0) length = std::clamp((now - lastFrameAt_) / 1000.0, 0.0, kLongestFrame);
  lastFrameAt_ = now;
  app_->RunFrame(length);
  ++frames_;
}

void WebFrontEnd::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (WebAudioDevice* card = soundCard()) card->SetPaused(hidden);
  if (hidden) {
    input_.Reset();
  } else {
    lastFrameAt_ = 0;  // the frame after the pause is one step long, not as long as the pause
  }
  Log::Info(hidden ? "page: hidden; the game pauses" : "page: shown again; the game goes on");
}

void WebFrontEnd::Back() { input_.Key(Key::Escape); }

void WebFrontEnd::FitDisplay() {
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(PageCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int fullWidth = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int fullHeight = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  Display& display = app_->display();
  if (shownWidth_ > 0 && (display.width() != shownWidth_ || display.height() != shownHeight_)) {
    // The game asked for another resolution since: draw at that share of the page.
    const float asked = static_cast<float>(display.width()) / static_cast<float>(fullWidth);
    resolutionScale_ = std::clamp(asked, kLeastScale, 1.0f);
  }
  const int width = std::max(1, static_cast<int>(std::lround(fullWidth * resolutionScale_)));
  const int height = std::max(1, static_cast<int>(std::lround(fullHeight * resolutionScale_)));
  if (width != shownWidth_ || height != shownHeight_) {
    emscripten_set_canvas_element_size(PageCanvas, width, height);
    display.SetSize(width, height);
    shownWidth_ = width;
    shownHeight_ = height;
  }
  if (fullWidth != fullWidth_ || fullHeight != fullHeight_ || width != drawnWidth_) {
    sj_page_canvas_size(fullWidth, fullHeight, width, height);
    fullWidth_ = fullWidth;
    fullHeight_ = fullHeight;
    drawnWidth_ = width;
  }
  input_.SetScale(cssWidth > 0 ? static_cast<float>(width / cssWidth) : 1.0f);
}

}  // namespace engine

// The page's calls in.
extern "C" {

EMSCRIPTEN_KEEPALIVE void sj_web_back() {
  if (engine::WebFrontEnd* frontEnd = engine::WebFrontEnd::Current()) frontEnd->Back();
}

EMSCRIPTEN_KEEPALIVE long sj_web_frames() {
  engine::WebFrontEnd* frontEnd = engine::WebFrontEnd::Current();
  return frontEnd ? frontEnd->framesRun() : 0;
}

}
