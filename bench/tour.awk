# Reads the lines of bench.sh's autoplayed tour (the scene replies, the photo marks, the stats of every
# visit, the player's errors) and prints a table a scene; writes every still for the chart to `dat` (one
# block a scene, its name first, then frame number and ms) and the tour's totals to `sum` (key value).
function num(key,   m) { return match($0, "\"" key "\":[0-9.e+-]+") ? substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0 : 0 }
function up(a, k, v) { if (!(k in a) || v > a[k]) a[k] = v }
BEGIN { next_scene = "MainMenu"; photo = "TakePhoto (the tap's frames)" }
/"error":/ { sub(/.*"error":"/, ""); sub(/","line".*/, ""); gsub(/\\"/, "\""); errors = errors "  " $0 "\n"; next }
/"reply":\{"files"/ { next_scene = photo; next }
/"reply":"/ { sub(/.*"reply":"/, ""); sub(/".*/, ""); next_scene = $0; next }
/"logicMedianMs"/ {
  if (scene != "") {
    if (!(scene in frames)) names[++n] = scene
    frames[scene] += num("frames"); up(lm, scene, num("logicMedianMs")); up(lp, scene, num("logicP99Ms"))
    up(dm, scene, num("drawMedianMs")); up(dp, scene, num("drawP99Ms")); up(fx, scene, num("frameMaxMs"))
    up(sx, scene, num("switchStillMaxMs")); up(st, scene, num("stillMaxMs")); slow[scene] += num("slowFrames")
    if (scene == "FinalDecorationScene" && !firstPeak) firstPeak = num("peakRssMb")
    peak = num("peakRssMb")
    if (match($0, /"stillsMs":\[[^]]*\]/)) {
      k = split(substr($0, RSTART + 12, RLENGTH - 13), ms, ",")
      for (j = 1; j <= k; j++) { stills[scene] = stills[scene] (++count) " " ms[j] "\n"; if (ms[j] > 33) over++ }
    }
  }
  scene = next_scene
}
END {
  printf "%-34s %7s %13s %13s %8s %8s %8s %5s\n", "scene (visits merged)", "frames", "logic med/p99", "draw med/p99", "longest", "still", "switch", "> 33"
  for (i = 1; i <= n; i++) {
    k = names[i]
    printf "%-34s %7d %6.2f/%6.2f %6.2f/%6.2f %8.1f %8.1f %8.1f %5d\n", k, frames[k], lm[k], lp[k], dm[k], dp[k], fx[k], st[k], sx[k], slow[k]
    if (k != photo) { worstDraw = dp[k] > worstDraw ? dp[k] : worstDraw; if (dp[k] >= worstDraw) drawScene = k }
    worstStill = st[k] > worstStill ? st[k] : worstStill; worstSwitch = sx[k] > worstSwitch ? sx[k] : worstSwitch
    worstLogic = lm[k] > worstLogic ? lm[k] : worstLogic; slowAll += slow[k]
    printf "%s\n%s\n\n", k, stills[k] > dat
  }
  printf "(medians and 99th percentiles: the worst visit; longest: the longest frame at play, logic and drawing;\n"
  printf " still: the longest the screen showed one picture, a frame with the held frames that waited for its\n"
  printf " pictures; switch: the longest still of a switch to the next scene, from the frame that loads it\n"
  printf " to the first that shows it; > 33: frames and held frames over 33 ms)\n"
  if (errors != "") printf "The tour did not end:\n%s", errors
  printf "photo %s\nstill %s\nswitch %s\nover %d\nslow %d\nlogic %s\ndraw %s\ndrawScene %s\nfirstPeak %s\npeak %s\nvisits %d\nerrors %d\n", \
    st[photo], worstStill, worstSwitch, over, slowAll, worstLogic, worstDraw, drawScene, firstPeak, peak, n, errors != "" > sum
}
