#pragma once
// Something that plays the game from outside it, a frame at a time: an input script, a
// built-in player. The front-end calls Step once in every gap between two frames, before the
// next frame begins, so the driver sees the game exactly as the last frame left it and queues
// the input the next frame hands out; it never runs frames itself. So the same driver plays the
// headless game as fast as the CPU allows, a window at its frame rate, or a browser from its
// frame callback, and the run goes the same way in each (see Application.h for the frame).
namespace engine {

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;

  // One gap between frames. True: run the next frame and call again. False: the driver is done
  // (it finished, or failed) and wants no more frames.
  virtual bool Step() = 0;
  // Called once, when Step returned false or the run was stopped from outside (a window
  // closed) before that: reports the outcome and returns the exit status, 0 when everything
  // went as the driver planned, 1 otherwise.
  virtual int Finish() = 0;
};

}  // namespace engine
