// The whole input tree of a controller, its reply near the 2 MB reply buffer:
// read into the caller's S_VIDEO_TREE by VelaDll (reply buffer, parse, every
// slot, the CV list), next to jsoncpp's bare parse of the same text.
#include <benchmark/benchmark.h>
#include <json/reader.h>

#include <memory>
#include <string>

#include "ControllerSim.h"
#include "SimVideo.h"
#include "Transport.h"
#include "VelaDll.h"

namespace {

const std::string& TreeReplyText() {
  static const std::string text = [] {
    vela::test::SimVideo video;
    video.frames = Json::Value(Json::arrayValue);
    vela::test::FillWholeSimTree(video, vela::test::kSimNameBytesNearReplyLimit);
    return vela::test::ControllerSim::RenderReply(vela::test::SimTreeReply(video));
  }();
  return text;
}

void VideoTree_ours(benchmark::State& state) {
  const std::string& text = TreeReplyText();
  // Answered in place of the network, so that only reading the reply is measured.
  vela::transport::SetFakeControllerForTesting([&text](const char*, const std::string&, const std::string&,
                                                       std::string& reply) {
    reply = text;
    return true;
  });
  if (Vela_Connect("127.0.0.1", 80) != 1) state.SkipWithError("connect failed");
  auto tree = std::make_unique<S_VIDEO_TREE>();
  for (auto _ : state) {
    S_CV_SETTING* cvs = nullptr;
    int count = 0;
    if (Vela_GetVideoTreeList(tree.get(), &cvs, &count) != 1) state.SkipWithError("tree not read");
    Vela_FreeVideoTreeList(cvs);
    benchmark::DoNotOptimize(tree->Frames[3].Cards[15].SubCards[1].Ports[15].Id);
  }
  Vela_DisConnect();
  vela::transport::SetFakeControllerForTesting({});
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void VideoTree_reference(benchmark::State& state) {
  const std::string& text = TreeReplyText();
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  for (auto _ : state) {
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) state.SkipWithError("not JSON");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(VideoTree_ours)->Name("VideoTree/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(VideoTree_reference)->Name("VideoTree/reference")->Unit(benchmark::kMillisecond);
