# Every still of the autoplayed tour (a frame, with the held frames that waited for its pictures) in
# order, one colour a scene; the lines of 60 frames a second and of a frame too slow to pass unseen.
# gnuplot -e "dat='FILE'; blocks=N; png='FILE.png'; heading='TEXT'" bench/frames.gp
set terminal pngcairo size 1800,900 font "sans,11"
set output png
set title heading
set xlabel "frame of the tour"
set ylabel "ms (logarithmic)"
set logscale y
set yrange [0.1:*]
set key outside right top Left reverse samplen 1
set grid ytics
# A colour of its own for each of the tour's scenes.
colours = "#4477aa #ee6677 #228833 #ccbb44 #66ccee #aa3377 #bbbbbb #000000 #ee7733 #ff00ff #994f00 #999933 #332288 #88ccee"
do for [i = 1:words(colours)] { set linetype i lc rgb word(colours, i) }
plot for [i = 0:blocks - 1] dat index i using 1:2 with points pt 7 ps 0.35 title columnheader(1), \
     16.7 with lines lw 2 dt 2 lc rgb "#666666" title "16.7 ms", \
     33 with lines lw 2 lc rgb "#cc3311" title "33 ms"
