// The rendered music and effects, decoded as the game will play them.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MidiFile.h"

namespace zolvani {
namespace {

const std::string kAudioDir = ZOLVANI_GENERATED_ASSETS "/audio/";

struct Decoded {
  int rate = 0;
  int channels = 0;
  double seconds = 0;
  double firstSound = -1;  // first moment any channel passes -40 dBFS
  float peak = 0;
  double rmsDb = -200;
};

bool Decode(const std::string& path, Decoded& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  out.rate = static_cast<int>(info->rate);
  out.channels = info->channels;
  double sumSquares = 0;
  long frames = 0;
  int section = 0;
  float** pcm = nullptr;
  long n = 0;
  while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
    for (long i = 0; i < n; ++i) {
      for (int c = 0; c < out.channels; ++c) {
        const float x = pcm[c][i];
        out.peak = std::max(out.peak, std::abs(x));
        sumSquares += static_cast<double>(x) * x;
        if (out.firstSound < 0 && std::abs(x) > 0.01f)
          out.firstSound = static_cast<double>(frames + i) / out.rate;
      }
    }
    frames += n;
  }
  ov_clear(&vf);
  out.seconds = static_cast<double>(frames) / out.rate;
  if (frames > 0) out.rmsDb = 10 * std::log10(sumSquares / (frames * out.channels));
  return n == 0;
}

std::vector<std::string> Pieces() {
  std::vector<std::string> names;
  for (int n = 0; n <= 13; ++n) names.push_back("Music_" + std::to_string(n));
  names.push_back("Music_99");
  return names;
}

TEST(RenderedAudio, PiecesLoopCleanlyAtOneLoudness) {
  std::vector<double> loudness;
  for (const auto& name : Pieces()) {
    SCOPED_TRACE(name);
    Decoded d;
    ASSERT_TRUE(Decode(kAudioDir + name + ".ogg", d));
    EXPECT_EQ(d.rate, 48000);
    EXPECT_EQ(d.channels, 2);
    EXPECT_GE(d.seconds, 45.0);
    EXPECT_LE(d.seconds, 90.0);
    // The charts count from the first sample, so the music must start there too.
    EXPECT_GE(d.firstSound, 0.0);
    EXPECT_LE(d.firstSound, 0.020);
    EXPECT_LT(d.peak, 0.999f) << "clipped";
    // The loop point is the end of the score's last bar: the file is exactly the score's length.
    testing::MidiFile midi;
    std::string error;
    ASSERT_TRUE(midi.Load(ZOLVANI_GENERATED_ASSETS "/../midi/" + name + ".mid", error)) << error;
    EXPECT_NEAR(d.seconds, midi.End(), 0.6) << "recording and score disagree on the length";
    loudness.push_back(d.rmsDb);
  }
  const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
  EXPECT_LE(*loudest - *quietest, 3.0) << "pieces differ too much in loudness";
}

TEST(RenderedAudio, EffectsAreShortAndUnclipped) {
  for (const std::string name : {"correct", "music_change", "music_decide", "vital_charge", "result_display",
                                 "jingle_not_clear", "jingle_clear", "jingle_new_music"}) {
    SCOPED_TRACE(name);
    Decoded d;
    ASSERT_TRUE(Decode(kAudioDir + name + ".ogg", d));
    EXPECT_EQ(d.rate, 48000);
    EXPECT_EQ(d.channels, 2);
    EXPECT_GT(d.seconds, 0.1);
    EXPECT_LT(d.seconds, 4.0);
    EXPECT_LE(d.firstSound, 0.020) << "an effect must answer the press at once";
    EXPECT_LT(d.peak, 0.999f) << "clipped";
  }
}

}  // namespace
}  // namespace zolvani
