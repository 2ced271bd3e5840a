// The alert sounds the build puts in "zev/assets" beside zentlow.exe, read with the system's
// own RIFF reader (the one the sound player uses): each one the alert table names is there,
// is a short PCM wave, and has a melody of its own.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "built_program_files.h"
#include "support/test_environment.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

// Every sound the alert table can pick.
const char* const alert_sound_names[] = {
    "Morning_Forecast.wav",    "End_Of_Day_Report.wav",     "Distracted.wav",
    "Meeting_Soon.wav",        "Focus_Goal_Hit.wav",        "Focus_Session_Start.wav",
    "End_Of_Session_Report.wav", "New_Feature_End_Of_Day_Encouragement.wav",
    "Balance_Alert.wav",       "Focus_Zone.wav",            "Unpause.wav",
};

std::wstring sound_file(const std::string& name) {
  return testing::file_beside_built_program(L"zev\\assets\\" + to_wide(name));
}

struct wave_facts {
  bool readable = false;
  WAVEFORMATEX format = {};
  DWORD data_bytes = 0;
};

// The format and the length of the samples of a RIFF WAVE file; unreadable when a chunk is
// missing.
wave_facts read_wave(const std::wstring& path) {
  wave_facts facts;
  std::wstring writable_path = path;
  HMMIO file = mmioOpenW(writable_path.data(), nullptr, MMIO_READ);
  if (file == nullptr) return facts;
  MMCKINFO riff = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  MMCKINFO chunk = {};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
      mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize >= sizeof(PCMWAVEFORMAT) &&
      mmioRead(file, reinterpret_cast<HPSTR>(&facts.format), sizeof(PCMWAVEFORMAT)) ==
          static_cast<LONG>(sizeof(PCMWAVEFORMAT)) &&
      mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR) {
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
      facts.data_bytes = chunk.cksize;
      facts.readable = true;
    }
  }
  mmioClose(file, 0);
  return facts;
}

TEST(WindowsAlertSounds, EachSoundIsAShortPcmWave) {
  for (const char* name : alert_sound_names) {
    SCOPED_TRACE(name);
    const wave_facts wave = read_wave(sound_file(name));
    ASSERT_TRUE(wave.readable);
    EXPECT_EQ(wave.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wave.format.nChannels, 1);
    EXPECT_GE(wave.format.nSamplesPerSec, 22050u);
    ASSERT_GT(wave.format.nAvgBytesPerSec, 0u);
    // Long enough to be heard as a melody, short enough not to outstay the balloon.
    const double seconds = static_cast<double>(wave.data_bytes) / wave.format.nAvgBytesPerSec;
    EXPECT_GE(seconds, 0.5);
    EXPECT_LE(seconds, 3.0);
  }
}

TEST(WindowsAlertSounds, NoTwoSoundsAreTheSame) {
  std::set<std::string> sounds;
  for (const char* name : alert_sound_names) sounds.insert(testing::read_file(to_utf8(sound_file(name))));
  EXPECT_EQ(sounds.size(), std::size(alert_sound_names));
}

}  // namespace
}  // namespace zt
