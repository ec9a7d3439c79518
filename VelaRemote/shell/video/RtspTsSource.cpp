/*
 * Lets libvlc read an RTSP stream through C callbacks, each forwarded to the latest RtspSession.
 * NewMedia gives libvlc `this`, which OpenCallback hands on as the data that reads and the close
 * get back. mutex_ guards aborted_ and session_, and Read waits on a copy of the pointer with the
 * mutex released, so that Abort can get in and wake it.
 */
#include "RtspTsSource.h"

#include <vlc/vlc.h>

#include <limits>

RtspTsSource::RtspTsSource(std::string address, RtspSession::Clock clock)
    : address_(std::move(address)), clock_(std::move(clock)) {}

RtspTsSource::~RtspTsSource() { Abort(); }

libvlc_media_t* RtspTsSource::NewMedia(libvlc_instance_t* instance) {
  // The null is the seek callback: without one libvlc treats the media as unseekable.
  return libvlc_media_new_callbacks(instance, &OpenCallback, &ReadCallback, nullptr, &CloseCallback, this);
}

int RtspTsSource::OpenCallback(void* opaque, void** data, std::uint64_t* size) {
  auto* self = static_cast<RtspTsSource*>(opaque);
  self->Open();
  *data = self;
  *size = std::numeric_limits<std::uint64_t>::max();  // a live stream has no size
  // Answers success even when Open started no session; the first read then returns 0, the end of
  // the stream.
  return 0;
}

ssize_t RtspTsSource::ReadCallback(void* opaque, unsigned char* buffer, std::size_t length) {
  return static_cast<RtspTsSource*>(opaque)->Read(buffer, length);
}

void RtspTsSource::CloseCallback(void* opaque) { static_cast<RtspTsSource*>(opaque)->Close(); }

void RtspTsSource::Open() {
  std::lock_guard lock(mutex_);
  // The session before ended with its close; one left open ends here.
  if (session_ != nullptr) session_->Abort();
  // aborted_ is tested under the lock that Abort sets it under, so an abort either prevents this
  // start or finds the new session and ends it.
  session_ = aborted_ ? nullptr : RtspSession::Start(address_, clock_);
}

ssize_t RtspTsSource::Read(unsigned char* buffer, std::size_t length) {
  // Held while the read waits, so that an abort cannot free the session under it.
  const std::shared_ptr<RtspSession> session = Current();
  return session != nullptr ? session->Take(buffer, length) : 0;
}

void RtspTsSource::Close() {
  // session_ stays set, so HowItEnded and Failure still answer for the closed session until the
  // next Open.
  if (const std::shared_ptr<RtspSession> session = Current()) session->Abort();
}

void RtspTsSource::Abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  if (session_ != nullptr) session_->Abort();
}

void RtspTsSource::Rearm() {
  std::lock_guard lock(mutex_);
  // Only the flag is cleared: a session already aborted stays so, and reads resume with the next
  // Open.
  aborted_ = false;
}

std::shared_ptr<RtspSession> RtspTsSource::Current() const {
  std::lock_guard lock(mutex_);
  return session_;
}

bool RtspTsSource::IsRunning() const {
  const std::shared_ptr<RtspSession> session = Current();
  return session != nullptr && session->IsRunning();
}

RtspSession::End RtspTsSource::HowItEnded() const {
  const std::shared_ptr<RtspSession> session = Current();
  return session != nullptr ? session->HowItEnded() : RtspSession::End::kNotEnded;
}

VideoFailure RtspTsSource::Failure() const {
  const std::shared_ptr<RtspSession> session = Current();
  return session != nullptr ? session->Failure() : VideoFailure{};
}

int RtspTsSource::PictureWidth() const {
  const std::shared_ptr<RtspSession> session = Current();
  return session != nullptr ? session->PictureWidth() : 0;
}

int RtspTsSource::PictureHeight() const {
  const std::shared_ptr<RtspSession> session = Current();
  return session != nullptr ? session->PictureHeight() : 0;
}
