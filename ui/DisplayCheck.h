// A window program started where there is no screen to show it on.
#pragma once

// While an object of this class lives (around the construction of the
// application object), the toolkit's messages are held back. Should the
// toolkit find no display and give up, the program prints one line saying
// so on the standard error and exits with status 1, instead of the
// toolkit's advice to reinstall and an abort. Once the object is gone the
// held messages are passed on as usual.
class DisplayCheck {
 public:
  DisplayCheck();
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;
};
