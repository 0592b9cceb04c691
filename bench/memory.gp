# The memory of ./soak.sh's autoplayed desserts: what the game held at each dessert's end and the most
# it had held by then, with the 150 MB goal.
# gnuplot -e "dat='FILE'; png='FILE.png'; heading='TEXT'" bench/memory.gp (FILE: dessert, peak MB, MB)
set terminal pngcairo size 1200,600 font "sans,11"
set output png
set title heading
set xlabel "dessert"
set ylabel "MB"
set yrange [0:*]
set key bottom right
set grid ytics
plot dat using 1:2 with linespoints pt 7 ps 0.6 lc rgb "#ee6677" title "peak", \
     dat using 1:3 with linespoints pt 7 ps 0.6 lc rgb "#4477aa" title "held at its end", \
     150 with lines lw 2 dt 2 lc rgb "#cc3311" title "150 MB"
