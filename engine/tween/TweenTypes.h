#pragma once
// The options of a tween that game code names.
namespace engine {

// How a tween with more than one loop plays them. Restart jumps back to the start value at
// each loop; Yoyo plays every other loop backwards, from the end value to the start value.
enum class LoopType { Restart, Yoyo };

// How Rotate reaches its target. Shortest takes the short way to the target orientation
// (0° to 359° is a 1° turn back); FullTurn interpolates the Euler angles literally from the
// current ones to the given ones (0° to 359° turns almost all the way round, 0° to 720° twice).
enum class RotateMode { Shortest, FullTurn };

}  // namespace engine
