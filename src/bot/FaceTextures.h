#pragma once

// The expressions the bot's attention model chooses; the rig copies them and re-renders on change.
namespace FaceTextures {
enum class EyeExpression { neutral, content, happy, blink, wide, thinking, curious };
enum class MouthShape { neutral, smile, open, small, grin, frown, surprise, smirk, cat, wavy };
}  // namespace FaceTextures
