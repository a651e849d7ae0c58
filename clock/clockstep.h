#pragma once

namespace parvex::clock {

// Sets the system clock from the world-time service, taking the answer of the request started
// with the process when there is one (see TimeRequest). Returns quietly when the service gave no
// answer; throws a Failure when the answer cannot be read, leaving the clock alone.
void clockStep();

// Switches the system time zone to UTC+07:00.
void timeZoneStep();

}  // namespace parvex::clock
