/*
 * Sorts the local hour into one of five parts of the day and maps each part to fixed lists of eye
 * expressions and idle faces. The lists are compile-time arrays with no shared state; choosing an
 * entry is left to the caller.
 */
#include "bot/TimeOfDay.h"

namespace TimeOfDays {

TimeOfDay current(const QDateTime& now) {
    const int hour = now.toLocalTime().time().hour();
    if (hour >= 6 && hour < 12) return TimeOfDay::morning;
    if (hour >= 12 && hour < 18) return TimeOfDay::afternoon;
    if (hour >= 18 && hour < 23) return TimeOfDay::evening;
    if (hour >= 2 && hour < 6) return TimeOfDay::lateNight;
    // What remains is 23, 0 and 1, the one range that crosses midnight and so cannot be a single
    // lower and upper test.
    return TimeOfDay::night;
}

// The arrays are static, so the returned span stays valid after the call. Late night lists
// thinking twice, giving it two of the three places.
std::span<const FaceTextures::EyeExpression> emoteEyePool(TimeOfDay time) {
    using E = FaceTextures::EyeExpression;
    static constexpr E morning[] = {E::happy, E::curious, E::content};
    static constexpr E afternoon[] = {E::content, E::happy, E::curious};
    static constexpr E evening[] = {E::content, E::happy, E::neutral};
    static constexpr E night[] = {E::thinking, E::neutral, E::content};
    static constexpr E lateNight[] = {E::thinking, E::thinking, E::neutral};
    switch (time) {
    case TimeOfDay::morning: return morning;
    case TimeOfDay::afternoon: return afternoon;
    case TimeOfDay::evening: return evening;
    case TimeOfDay::night: return night;
    case TimeOfDay::lateNight: return lateNight;
    }
    return afternoon;
}

// Afternoon and evening share one pool, as do night and late night; only morning has its own.
std::span<const PixelFace::Face> idleMoodPool(TimeOfDay time) {
    using F = PixelFace::Face;
    static constexpr F morning[] = {F::breeze, F::wish, F::galaxy, F::lantern, F::frost, F::fox,
                                    F::frog, F::cool, F::glance, F::confused, F::mirage, F::dewdrop};
    static constexpr F day[] = {F::galaxy, F::lantern, F::frost, F::ember, F::sleepy, F::owl, F::fox,
                                F::frog, F::cool, F::smug, F::breeze, F::trickster, F::glance,
                                F::confused, F::madVein, F::bored, F::mirage, F::wish, F::dewdrop};
    static constexpr F night[] = {F::sleepy, F::lantern, F::frost, F::galaxy, F::mirage,
                                  F::dewdrop, F::owl, F::bored, F::smug, F::breeze};
    switch (time) {
    case TimeOfDay::morning: return morning;
    case TimeOfDay::afternoon:
    case TimeOfDay::evening: return day;
    case TimeOfDay::night:
    case TimeOfDay::lateNight: return night;
    }
    // Reached only by a value outside the enumerators.
    return day;
}

}  // namespace TimeOfDays
