// The event that carries a MainFrameNotice to the main frame through wx's
// queue, from any thread: the program's shell services post and send it, the
// frame handles it (EVT_MAINFRAME_NOTIFY).
#pragma once

#include <wx/event.h>

#include <future>
#include <memory>

#include "MainFrameNotify.h"

// A MainFrameNotice on its way to the main frame. A sent notice carries the
// answer its sender waits for: the handler gives it with Answered(); a notice
// dropped unhandled (the frame went first) gives it when it is destroyed.
class MainFrameNotifyEvent : public wxEvent {
 public:
  explicit MainFrameNotifyEvent(MainFrameNotice notice);
  wxEvent* Clone() const override { return new MainFrameNotifyEvent(*this); }
  const MainFrameNotice& Notice() const { return notice_; }
  MainFrameNotice& Notice() { return notice_; }

  // For a notice sent from another thread: the sender's wait ends when this is
  // answered or the last copy of the event is destroyed.
  std::future<void> AwaitAnswer();
  void Answered();

 private:
  MainFrameNotice notice_;
  std::shared_ptr<std::promise<void>> answer_;
};

wxDECLARE_EVENT(EVT_MAINFRAME_NOTIFY, MainFrameNotifyEvent);
