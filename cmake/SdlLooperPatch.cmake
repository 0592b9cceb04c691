# Run by FetchContent in SDL 2.26.5's source folder. NDK r27 removed ALooper_pollAll, which SDL's
# sensor code calls; SDL 2.30.7 made this same change to ALooper_pollOnce (alike here, as that
# looper has no callbacks). Running it twice changes nothing.
set(file src/sensor/android/SDL_androidsensor.c)
file(READ "${file}" text)
string(REPLACE "ALooper_pollAll(" "ALooper_pollOnce(" text "${text}")
file(WRITE "${file}" "${text}")
