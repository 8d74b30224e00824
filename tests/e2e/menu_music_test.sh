#!/bin/bash
# The menu tune is heard in the main menu: the game runs with its sound sent
# to a WAV file, waits in the menu, and is left with Esc. What was captured in
# the menu must be loud enough and tonal: notes stand out of the spectrum as
# peaks far above its floor, which a hiss or a hum of silence would not do.
. "$(dirname "$0")/lib.sh"
e2e_init menu_music
e2e_start_x 1024x768x24

RUN="$E2E_TMP/run"
WAV="$E2E_TMP/sound.wav"
e2e_run_folder "$RUN"
e2e_capture_sound "$WAV"
e2e_start_game "$RUN"

e2e_open_window
e2e_check "the main menu is on screen" e2e_wait_menu menu 60
# The music starts with the first menu frame; give it a few seconds of tune.
from=$(e2e_file_size "$WAV")
sleep 5
to=$(e2e_file_size "$WAV")
e2e_leave_with_escape 60
e2e_check "the game ends after Esc (status ${E2E_STATUS:-none})" [ "${E2E_STATUS:-x}" = 0 ]

e2e_check "sound was captured while the menu was shown (bytes $from..$to)" \
    [ "$(( to - from ))" -gt 200000 ]

# Header fields of the captured WAV: channels and sample rate.
channels=$(od -An -v -tu2 -j 22 -N 2 "$WAV" | tr -d ' ')
rate=$(od -An -v -tu4 -j 24 -N 4 "$WAV" | tr -d ' ')
echo "      capture: $channels channel(s) at $rate Hz"

read -r n peak rms < <(e2e_sound_level "$WAV" "$from" "$to")
echo "      in the menu: $n samples, peak $peak, rms $rms"
e2e_check "the menu is not silent (rms ${rms:-0} over $n samples)" \
    awk -v r="${rms:-0}" 'BEGIN{exit !(r >= 300)}'
e2e_check "the menu sound is not clipped (peak ${peak:-0})" [ "${peak:-0}" -lt 32767 ]

# Spectra of eight windows spread over the time in the menu (unsigned 16-bit samples,
# first channel): in each, the most prominent bin between 80 Hz and 4 kHz
# against the bins around it. A tune's notes stand some 30 dB out; noise,
# white or pink, stays within about 15 dB.
spectra() {
    local span=$(( (to - from) / 9 )) k off
    for k in 1 2 3 4 5 6 7 8; do
        off=$(( from + k * span ))
        off=$(( off - off % (2 * channels) ))
        od -An -v -tu2 -j "$off" -N $(( 2048 * 2 * channels )) "$WAV" |
            awk -v ch="$channels" -v rate="$rate" -v k="$k" '
            { for (i = 1; i <= NF; i++) { if (c % ch == 0) x[n++] = $i - 32768; c++ } }
            END {
                N = 2048; pi = atan2(0, -1); lo = int(80 * N / rate); hi = int(4000 * N / rate)
                for (i = 0; i < N; i++) { w = 0.5 - 0.5 * cos(2 * pi * i / N); y[i] = x[i] * w }
                for (b = lo - 16; b <= hi + 16; b++) {
                    re = 0; im = 0
                    for (i = 0; i < N; i++) { a = 2 * pi * b * i / N; re += y[i] * cos(a); im -= y[i] * sin(a) }
                    p[b] = re * re + im * im
                }
                # Prominence: a bin against the median of the 33 bins around it,
                # so that the tilt of a rumbling or hissing noise does not count.
                best = 0
                for (b = lo; b <= hi; b++) {
                    m = 0
                    for (j2 = b - 16; j2 <= b + 16; j2++) {
                        v = p[j2]; j = m++
                        while (j > 0 && s[j - 1] > v) { s[j] = s[j - 1]; j-- }
                        s[j] = v
                    }
                    r = p[b] / (s[16] + 1e-9)
                    if (r > best) { best = r; bf = b * rate / N }
                }
                printf "%d %.0f %.1f\n", k, bf, 10 * log(best) / log(10)
            }'
    done
}
tonal=0
peaks=""
while read -r k f db; do
    echo "      window $k: most prominent $f Hz, ${db} dB over its neighbourhood"
    awk -v d="$db" 'BEGIN{exit !(d >= 25)}' && tonal=$((tonal + 1))
    peaks="$peaks $f"
done < <(spectra)
e2e_check "the menu sound is tonal: $tonal of 8 windows have a clear spectral peak" [ "$tonal" -ge 6 ]
# A tune moves: its most prominent note is not the same in every window, as a hum's would be.
distinct=$(printf '%s\n' $peaks | sort -u | wc -l)
e2e_check "the menu sound changes pitch: $distinct different peaks in 8 windows" [ "$distinct" -ge 3 ]

e2e_finish
