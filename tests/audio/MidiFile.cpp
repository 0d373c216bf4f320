#include "MidiFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

namespace zolvani::testing {

namespace {

struct Event {
  uint32_t tick;
  int order;  // tempo first, then note-offs, then note-ons at the same tick
  int kind;   // 0 tempo, 1 off, 2 on
  uint32_t value;
  int channel;
  int key;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : data(bytes) {}
  bool Has(size_t n) const { return pos + n <= data.size(); }
  uint8_t Byte() { return data.at(pos++); }
  uint32_t Big(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
    return v;
  }
  uint32_t Vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    return v;
  }
  size_t pos = 0;

 private:
  const std::vector<uint8_t>& data;
};

}  // namespace

bool MidiFile::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r(bytes);
  std::vector<Event> events;
  try {
    if (r.Big(4) != 0x4D546864) throw std::out_of_range("no MThd");
    const uint32_t headerLength = r.Big(4);
    r.Big(2);
    const uint32_t tracks = r.Big(2);
    const uint32_t division = r.Big(2);
    if (division & 0x8000) throw std::out_of_range("SMPTE time");
    r.pos = 8 + headerLength;
    for (uint32_t t = 0; t < tracks; ++t) {
      if (r.Big(4) != 0x4D54726B) throw std::out_of_range("no MTrk");
      const size_t trackEnd = r.pos + 4 + r.Big(4);
      uint32_t tick = 0;
      uint8_t status = 0;
      while (r.pos < trackEnd) {
        tick += r.Vlq();
        uint8_t b = r.Byte();
        if (b & 0x80) {
          status = b;
        } else {
          --r.pos;  // running status: b was the first data byte
        }
        if (status == 0xFF) {
          const uint8_t type = r.Byte();
          const uint32_t length = r.Vlq();
          if (type == 0x51 && length == 3) {
            events.push_back({tick, 0, 0, r.Big(3), 0, 0});
          } else {
            r.pos += length;
          }
        } else if (status == 0xF0 || status == 0xF7) {
          r.pos += r.Vlq();
        } else {
          const int kind = status & 0xF0;
          const int channel = status & 0x0F;
          const int key = r.Byte();
          const int velocity = (kind == 0xC0 || kind == 0xD0) ? 0 : r.Byte();
          if (kind == 0x90 && velocity > 0) events.push_back({tick, 2, 2, 0, channel, key});
          if (kind == 0x80 || (kind == 0x90 && velocity == 0))
            events.push_back({tick, 1, 1, 0, channel, key});
        }
      }
      r.pos = trackEnd;
    }
    const double ticksPerBeat = division;
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
    });
    double now = 0;
    double tempo = 500000;  // microseconds per beat until the first tempo event
    uint32_t lastTick = 0;
    std::map<std::pair<int, int>, std::vector<double>> sounding;
    notes.clear();
    end = 0;
    for (const Event& e : events) {
      now += (e.tick - lastTick) * tempo / 1e6 / ticksPerBeat;
      lastTick = e.tick;
      if (e.kind == 0) {
        tempo = e.value;
      } else if (e.kind == 2) {
        sounding[{e.channel, e.key}].push_back(now);
      } else if (auto it = sounding.find({e.channel, e.key}); it != sounding.end() && !it->second.empty()) {
        notes.push_back({it->second.front(), now, e.channel, e.key});
        it->second.erase(it->second.begin());
        end = std::max(end, now);
      }
    }
  } catch (const std::out_of_range& e) {
    error = path + ": not a MIDI file this reader understands (" + e.what() + ")";
    return false;
  }
  std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.onset < b.onset; });
  return true;
}

std::vector<double> MidiFile::Onsets(int channel) const {
  std::vector<double> result;
  for (const Note& n : notes) {
    if (n.channel == channel && (result.empty() || n.onset - result.back() > 1e-6)) result.push_back(n.onset);
  }
  return result;
}

}  // namespace zolvani::testing
