// Orvane needle angles: the one rule that turns a value into a needle angle, shared by
// the artwork generator (where marks are painted) and the panel host (where needles
// point), so that a face and its needle can never disagree.
//
// USAGE
//   double a = needle_angle_deg(pivot, table, value);
//   pivot: the needle's position (face pixels); table: its NONLINEARITY entries in
//   stored order (a span, so its length travels with it); value: the needle's value.
//   Angles are degrees clockwise from straight up, screen y pointing down, and are
//   not reduced to 0..360: a table that makes a full turn ends at its start + 360.
//
// The rule
//   - Each table entry's angle is the direction of its point seen from the pivot.
//   - Between consecutive entries, in stored order, the angle is linear in value.
//     Each step turns the shorter way round; a step of exactly half a turn turns
//     clockwise. Steps accumulate, so the angles along the table are continuous.
//   - A value is placed on the first segment, in stored order, whose two values
//     enclose it. A value that no segment encloses lies beyond the first or the last
//     entry (whichever value is nearer; the first on a tie) and continues at that end
//     segment's rate, up to 1e9 lengths of that segment (values beyond are held there,
//     so that a finite value on a finite table always gives a finite angle).
//   - A one-entry table points at its entry; an empty table points straight up.
//     A segment whose two values are equal places its value at its first entry.
//   - A value that is not a number points at the entry with the lowest value (the first
//     of them on a tie): the dial's stop, E on a fuel gauge whose table runs down from F.
//     A needle with no reading never shows more than the least its dial can show.
#ifndef ORVANE_DIAL_NEEDLE_ANGLE_H
#define ORVANE_DIAL_NEEDLE_ANGLE_H

#include <cstddef>
#include <span>

#include "frame/host_interface.h"

namespace orvane::dial {

// Direction of `point` seen from `pivot`, degrees clockwise from up, in [0, 360).
double bearing_deg(PIXPOINT pivot, PIXPOINT point);

// The turn from angle `from` to angle `to` the shorter way, in (-180, 180].
double shorter_turn_deg(double from_deg, double to_deg);

// The needle angle for `value` on `table`, pivoting at `pivot`.
double needle_angle_deg(PIXPOINT pivot, std::span<const NONLINEARITY> table, double value);

// The same angle reduced to [0, 360).
double normalized_deg(double angle_deg);

} // namespace orvane::dial

#endif // ORVANE_DIAL_NEEDLE_ANGLE_H
