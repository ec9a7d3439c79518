/*
 * Lets a sender wait for its notice: AwaitAnswer must come before the event is cloned or queued,
 * as clones share that promise.
 */
#include "MainFrameNotifyEvent.h"

wxDEFINE_EVENT(EVT_MAINFRAME_NOTIFY, MainFrameNotifyEvent);

MainFrameNotifyEvent::MainFrameNotifyEvent(MainFrameNotice notice)
    : wxEvent(wxID_ANY, EVT_MAINFRAME_NOTIFY), notice_(std::move(notice)) {}

std::future<void> MainFrameNotifyEvent::AwaitAnswer() {
  answer_ = std::make_shared<std::promise<void>>();
  return answer_->get_future();
}

void MainFrameNotifyEvent::Answered() {
  if (!answer_) return;
  answer_->set_value();
  answer_.reset();
}
