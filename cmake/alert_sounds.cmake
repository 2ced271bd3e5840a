# The alerts' sounds, made with sox by scripts/make-alert-sounds into "zev/assets" beside the
# program (zentlow.exe, or zentlow on Linux), where the alerts play them from, and installed there
# too.
find_program(ZENTLOW_SOX sox REQUIRED)

set(ZENTLOW_ALERT_SOUND_NAMES
  Morning_Forecast.wav End_Of_Day_Report.wav Distracted.wav Meeting_Soon.wav Focus_Goal_Hit.wav
  Focus_Session_Start.wav End_Of_Session_Report.wav New_Feature_End_Of_Day_Encouragement.wav
  Balance_Alert.wav Focus_Zone.wav Unpause.wav)
set(ZENTLOW_ALERT_SOUND_DIR ${CMAKE_BINARY_DIR}/zev/assets)
list(TRANSFORM ZENTLOW_ALERT_SOUND_NAMES PREPEND ${ZENTLOW_ALERT_SOUND_DIR}/ OUTPUT_VARIABLE alert_sounds)
set(script ${PROJECT_SOURCE_DIR}/scripts/make-alert-sounds)
add_custom_command(OUTPUT ${alert_sounds}
  COMMAND ${script} ${ZENTLOW_ALERT_SOUND_DIR} ${ZENTLOW_ALERT_SOUND_NAMES}
  DEPENDS ${script} VERBATIM)
add_custom_target(zentlow_alert_sounds ALL DEPENDS ${alert_sounds})
install(FILES ${alert_sounds} DESTINATION ${ZENTLOW_INSTALL_PROGRAM_DIR}/zev/assets)
