<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Cli</name>
    <message>
        <source>cannot write to the manifest &quot;%1&quot;: %2</source>
        <translation>无法写入清单“%1”:%2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>1 file: %1</source>
        <translation>1 个文件:%1</translation>
    </message>
    <message>
        <source>%1 files: %2</source>
        <translation>%1 个文件:%2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number</source>
        <translation>%1:“%2”不是数字</translation>
    </message>
    <message>
        <source>--trim: &quot;%1&quot; is not a time hh:mm:ss[.zzz]</source>
        <translation>--trim:“%1”不是 hh:mm:ss[.zzz] 格式的时间</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not WxH or ignore_me</source>
        <translation>%1:“%2”既不是 WxH 也不是 ignore_me</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not NK (kbit/s, e.g. 768K or 768k; 1.5M for Mbit/s) or default</source>
        <translation>%1:“%2”既不是 NK(kbit/s,如 768K 或 768k;Mbit/s 用 1.5M)也不是 default</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number, a ratio or ignore_me</source>
        <translation>%1:“%2”既不是数字、比例,也不是 ignore_me</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a whole number above 0</source>
        <translation>%1:“%2”不是大于 0 的整数</translation>
    </message>
    <message>
        <source>%1: the value is empty</source>
        <translation>%1:值为空</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not stretch, letterbox or crop</source>
        <translation>%1:“%2”不是 stretch、letterbox 或 crop</translation>
    </message>
    <message>
        <source>--watermark-font: unknown style &quot;%1&quot;</source>
        <translation>--watermark-font:未知的样式“%1”</translation>
    </message>
    <message>
        <source>--watermark-font: want &quot;FAMILY,POINTS,#RRGGBB[,bold]...&quot;</source>
        <translation>--watermark-font:应为“FAMILY,POINTS,#RRGGBB[,bold]...”</translation>
    </message>
    <message>
        <source>--watermark-font: the family is empty</source>
        <translation>--watermark-font:字体名为空</translation>
    </message>
    <message>
        <source>--watermark-font: &quot;%1&quot; is not a point size</source>
        <translation>--watermark-font:“%1”不是字号</translation>
    </message>
    <message>
        <source>--watermark-font: &quot;%1&quot; is not a colour #RRGGBB</source>
        <translation>--watermark-font:“%1”不是 #RRGGBB 颜色</translation>
    </message>
    <message>
        <source>--jobs: &quot;%1&quot; is not a count of 1 or more</source>
        <translation>--jobs:“%1”不是 1 或更大的数目</translation>
    </message>
    <message>
        <source>--output-name: %1</source>
        <translation>--output-name：%1</translation>
    </message>
    <message>
        <source>--manifest: the file name is empty</source>
        <translation>--manifest:文件名为空</translation>
    </message>
    <message>
        <source>--ext: &quot;%1&quot; is not an extension without its dot</source>
        <translation>--ext:“%1”不是不带点的扩展名</translation>
    </message>
    <message>
        <source>--volume: &quot;%1&quot; is not a percentage</source>
        <translation>--volume:“%1”不是百分比</translation>
    </message>
    <message>
        <source>--burn-subtitles: &quot;%1&quot; is not a track number from 1</source>
        <translation>--burn-subtitles:“%1”不是从 1 起的轨道编号</translation>
    </message>
    <message>
        <source>--audio-track: &quot;%1&quot; is not a track number of 1 or more</source>
        <translation>--audio-track:“%1”不是 1 或更大的轨道编号</translation>
    </message>
    <message>
        <source>--audio-language: &quot;%1&quot; is not a language code (&quot;eng&quot;, &quot;zh&quot;)</source>
        <translation>--audio-language:“%1”不是语言代码(“eng”、“zh”)</translation>
    </message>
    <message>
        <source>--trim: want START,END</source>
        <translation>--trim:应为 START,END</translation>
    </message>
    <message>
        <source>--trim: the end must come after the start</source>
        <translation>--trim:结束时间必须在开始时间之后</translation>
    </message>
    <message>
        <source>--crop: want LEFT,TOP,RIGHT,BOTTOM in percent</source>
        <translation>--crop:应为以百分比表示的 LEFT,TOP,RIGHT,BOTTOM</translation>
    </message>
    <message>
        <source>--crop: margins are 0 to below 100</source>
        <translation>--crop:边距须在 0 到 100 之间(不含 100)</translation>
    </message>
    <message>
        <source>--crop: the margins leave no picture</source>
        <translation>--crop:边距裁去了整个画面</translation>
    </message>
    <message>
        <source>--watermark: the text is empty</source>
        <translation>--watermark:文字为空</translation>
    </message>
    <message>
        <source>--watermark: the text is longer than %1 characters</source>
        <translation>--watermark:文字超过 %1 个字符</translation>
    </message>
    <message>
        <source>--watermark-pos: want LEFT,TOP in percent</source>
        <translation>--watermark-pos:应为以百分比表示的 LEFT,TOP</translation>
    </message>
    <message>
        <source>--watermark-pos: positions are 0 to 100</source>
        <translation>--watermark-pos:位置须在 0 到 100 之间</translation>
    </message>
    <message>
        <source>--%1: want a whole number, not &quot;%2&quot;</source>
        <translation>--%1:应为整数,而不是“%2”</translation>
    </message>
    <message>
        <source>Lists the CATALOGUE/N names of the profiles.</source>
        <translation>列出各转换方案的 CATALOGUE/N 名称。</translation>
    </message>
    <message>
        <source>Lists the files the folders and files given would convert, one a line, and exits.</source>
        <translation>列出给出的文件夹和文件中将被转换的文件(每行一个),然后退出。</translation>
    </message>
    <message>
        <source>The profile to convert with.</source>
        <translation>用于转换的转换方案。</translation>
    </message>
    <message>
        <source>The folder the converted files go to (default: the catalogue&apos;s).</source>
        <translation>转换后文件存放的文件夹(默认:方案目录自己的)。</translation>
    </message>
    <message>
        <source>Setting: the output&apos;s extension.</source>
        <translation>设置:输出文件的扩展名。</translation>
    </message>
    <message>
        <source>Setting: the profile&apos;s video codec choice.</source>
        <translation>设置:转换方案的视频编码选项。</translation>
    </message>
    <message>
        <source>Setting: the profile&apos;s audio codec choice.</source>
        <translation>设置:转换方案的音频编码选项。</translation>
    </message>
    <message>
        <source>Setting: the volume.</source>
        <translation>设置:音量。</translation>
    </message>
    <message>
        <source>Setting: the source&apos;s sound track N, counted from 1 as the details window lists them.</source>
        <translation>设置:源文件的第 N 条音轨,按详细信息窗口所列从 1 起计。</translation>
    </message>
    <message>
        <source>Setting: the source&apos;s first sound track in language LANG (&quot;eng&quot;, &quot;zh&quot;, &quot;chi&quot;).</source>
        <translation>设置:源文件中语言为 LANG 的第一条音轨(“eng”、“zh”、“chi”)。</translation>
    </message>
    <message>
        <source>Effect: keep START to END, times as hh:mm:ss or hh:mm:ss.zzz.</source>
        <translation>效果:保留 START 到 END,时间格式为 hh:mm:ss 或 hh:mm:ss.zzz。</translation>
    </message>
    <message>
        <source>Effect: cut margins, in percent of the picture.</source>
        <translation>效果:裁去边距,以画面的百分比计。</translation>
    </message>
    <message>
        <source>Effect: draw TEXT on the picture.</source>
        <translation>效果:在画面上绘制 TEXT。</translation>
    </message>
    <message>
        <source>The watermark&apos;s place, in percent.</source>
        <translation>水印的位置,以百分比计。</translation>
    </message>
    <message>
        <source>The watermark&apos;s font: &quot;FAMILY,POINTS,#RRGGBB[,bold][,italic][,underline][,strikeout]&quot;.</source>
        <translation>水印的字体:“FAMILY,POINTS,#RRGGBB[,bold][,italic][,underline][,strikeout]”。</translation>
    </message>
    <message>
        <source>Setting: the subtitle tracks kept as streams, numbered from 1 as the general page lists them (the source&apos;s tracks, then the subtitle files beside it).</source>
        <translation>设置:作为流保留的字幕轨道,按常规页所列从 1 起编号(先是源文件的轨道,再是旁边的字幕文件)。</translation>
    </message>
    <message>
        <source>Setting: draw subtitle track N into the pictures.</source>
        <translation>设置:将第 N 条字幕轨道绘入画面。</translation>
    </message>
    <message>
        <source>Setting: encode every stream, also one that already fits the profile and would be copied as it is.</source>
        <translation>设置:对每个流都重新编码,即使它已符合转换方案、本可原样复制。</translation>
    </message>
    <message>
        <source>Tasks at once (default: as many as the processors and memory allow).</source>
        <translation>同时进行的任务数(默认:处理器和内存允许的最大数目)。</translation>
    </message>
    <message>
        <source>Output names from PATTERN: {name} (the source&apos;s name without extension), {ext}, {profile}, {n} (a counter); a name taken gets &quot; (2)&quot;, &quot; (3)&quot;... before its extension.</source>
        <translation>按 PATTERN 命名输出:{name}(源文件不含扩展名的名称)、{ext}、{profile}、{n}(计数);名称已被占用时在扩展名前加“ (2)”、“ (3)”……</translation>
    </message>
    <message>
        <source>Appends one JSON line per converted, failed or stopped file to FILE.</source>
        <translation>每转换、失败或停止一个文件,就向 FILE 追加一行 JSON。</translation>
    </message>
    <message>
        <source>Passes over files the manifest has converted with the same profile and settings, whose output is still there (needs --manifest).</source>
        <translation>跳过清单中已用相同转换方案和设置转换过、且输出文件仍在的文件(需要 --manifest)。</translation>
    </message>
    <message>
        <source>The folder holding Profile/ (default: the program&apos;s own, beside it or ../share/mevrano, then the working folder).</source>
        <translation>存放 Profile/ 的文件夹(默认:程序自己的,在程序旁或 ../share/mevrano,其次是工作文件夹)。</translation>
    </message>
    <message>
        <source>Also the converter&apos;s informational messages.</source>
        <translation>同时显示转换器的提示信息。</translation>
    </message>
    <message>
        <source>Converts files without a window, through the same profiles and rules as the desktop program.
  mevrano-cli --list-profiles [--data DIR]
  mevrano-cli --profile CATALOGUE/N [--output DIR] [options] FILE-OR-FOLDER...
Settings take the catalogue&apos;s own text forms.</source>
        <translation>不开窗口转换文件,使用与桌面程序相同的转换方案和规则。
  mevrano-cli --list-profiles [--data DIR]
  mevrano-cli --profile CATALOGUE/N [--output DIR] [options] FILE-OR-FOLDER...
设置值使用方案目录自己的文字形式。</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>未知选项 %1</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 不接受值</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>--watermark-pos and --watermark-font need --watermark</source>
        <translation>--watermark-pos 和 --watermark-font 需要 --watermark</translation>
    </message>
    <message>
        <source>--resume needs --manifest</source>
        <translation>--resume 需要 --manifest</translation>
    </message>
    <message>
        <source>--audio-track and --audio-language choose the same thing: give one</source>
        <translation>--audio-track 和 --audio-language 选择的是同一件事:只能给出一个</translation>
    </message>
    <message>
        <source>--list-files and --list-profiles exclude each other</source>
        <translation>--list-files 和 --list-profiles 不能同时使用</translation>
    </message>
    <message>
        <source>--list-files needs files or folders</source>
        <translation>--list-files 需要文件或文件夹</translation>
    </message>
    <message>
        <source>--list-profiles takes no profile and no files</source>
        <translation>--list-profiles 不接受转换方案和文件</translation>
    </message>
    <message>
        <source>--profile CATALOGUE/N is needed</source>
        <translation>需要 --profile CATALOGUE/N</translation>
    </message>
    <message>
        <source>no files or folders to convert</source>
        <translation>没有要转换的文件或文件夹</translation>
    </message>
    <message>
        <source>Files, and folders whose media files are converted.</source>
        <translation>文件,以及其中的媒体文件将被转换的文件夹。</translation>
    </message>
    <message>
        <source>--output: an empty folder name names no folder</source>
        <translation>--output:空的文件夹名不指向任何文件夹</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>剩余 %1</translation>
    </message>
    <message>
        <source>cannot write the manifest &quot;%1&quot;: %2</source>
        <translation>无法写入清单“%1”:%2</translation>
    </message>
    <message>
        <source>cannot write the manifest &quot;%1&quot;: not a regular file</source>
        <translation>无法写入清单“%1”:不是普通文件</translation>
    </message>
    <message>
        <source>only part of the line was written</source>
        <translation>只写入了该行的一部分</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 及另外 %2 行</translation>
    </message>
    <message>
        <source>manifest &quot;%1&quot;: line %2 is not a whole record, skipped</source>
        <translation>清单“%1”:第 %2 行不是完整的记录,已跳过</translation>
    </message>
    <message>
        <source>manifest &quot;%1&quot;: lines %2 are not a whole record, skipped</source>
        <translation>清单“%1”:第 %2 行不是完整的记录,已跳过</translation>
    </message>
    <message>
        <source>there is no subtitle track %1 (the file has %2)</source>
        <translation>没有第 %1 条字幕轨道(该文件有 %2 条)</translation>
    </message>
    <message>
        <source>there is no sound track %1 (the file has %2)</source>
        <translation>没有第 %1 条音轨(该文件有 %2 条)</translation>
    </message>
    <message>
        <source>no sound track is in language &quot;%1&quot;</source>
        <translation>没有语言为“%1”的音轨</translation>
    </message>
    <message>
        <source>the profile has no video codec choice named &quot;%1&quot;</source>
        <translation>转换方案中没有名为“%1”的视频编码选项</translation>
    </message>
    <message>
        <source>the profile has no audio codec choice named &quot;%1&quot;</source>
        <translation>转换方案中没有名为“%1”的音频编码选项</translation>
    </message>
    <message>
        <source>--profile: &quot;%1&quot; is not CATALOGUE/N</source>
        <translation>--profile:“%1”不是 CATALOGUE/N</translation>
    </message>
    <message>
        <source>the profile &quot;%1&quot; was left out of the catalogue: %2</source>
        <translation>转换方案“%1”已被排除在方案目录之外:%2</translation>
    </message>
    <message>
        <source>warning: catalogue file skipped: %1</source>
        <translation>警告:已跳过方案文件:%1</translation>
    </message>
    <message>
        <source>warning: catalogue file: %1 (ignored)</source>
        <translation>警告:方案文件:%1(已忽略)</translation>
    </message>
    <message>
        <source>unknown profile &quot;%1&quot; (see --list-profiles)</source>
        <translation>未知的转换方案“%1”(见 --list-profiles)</translation>
    </message>
    <message>
        <source>the profile has no video codec choice named &quot;%1&quot; (it has: %2)</source>
        <translation>转换方案中没有名为“%1”的视频编码选项(现有:%2)</translation>
    </message>
    <message>
        <source>the profile has no audio codec choice named &quot;%1&quot; (it has: %2)</source>
        <translation>转换方案中没有名为“%1”的音频编码选项(现有:%2)</translation>
    </message>
    <message>
        <source>the output folder &quot;%1&quot; is not a folder</source>
        <translation>输出文件夹“%1”不是文件夹</translation>
    </message>
    <message>
        <source>the output folder &quot;%1&quot; does not exist</source>
        <translation>输出文件夹“%1”不存在</translation>
    </message>
    <message>
        <source>cannot make the output folder &quot;%1&quot;</source>
        <translation>无法创建输出文件夹“%1”</translation>
    </message>
    <message>
        <source>no media files below %1</source>
        <translation>%1 下没有媒体文件</translation>
    </message>
    <message>
        <source>conversion failed</source>
        <translation>转换失败</translation>
    </message>
    <message>
        <source>--jobs %1: %2 tasks run at once, as many as the memory and the address space hold; the others wait their turn</source>
        <translation>--jobs %1: 同时运行 %2 个任务, 内存和地址空间只容得下这么多; 其余的排队等待</translation>
    </message>
    <message>
        <source>stopping every task (Ctrl-C again: stop at once)</source>
        <translation>正在停止所有任务(再按 Ctrl-C:立即停止)</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告:%1</translation>
    </message>
    <message>
        <source>%1 (see mevrano-cli --help)</source>
        <translation>%1(见 mevrano-cli --help)</translation>
    </message>
    <message>
        <source>cannot load the profile catalogue: %1</source>
        <translation>无法载入转换方案目录:%1</translation>
    </message>
    <message>
        <source>Setting: the frame size.</source>
        <translation>设置:画面尺寸。</translation>
    </message>
    <message>
        <source>Setting: the video bit rate in kbit/s (K or k; M or m for Mbit/s).</source>
        <translation>设置:视频比特率,单位 kbit/s(K 或 k;Mbit/s 用 M 或 m)。</translation>
    </message>
    <message>
        <source>Setting: the frame rate.</source>
        <translation>设置:帧率。</translation>
    </message>
    <message>
        <source>Setting: how the picture fills the frame.</source>
        <translation>设置:画面如何填充画框。</translation>
    </message>
    <message>
        <source>Setting: the aspect.</source>
        <translation>设置:宽高比。</translation>
    </message>
    <message>
        <source>Setting: the sample rate.</source>
        <translation>设置:采样率。</translation>
    </message>
    <message>
        <source>Setting: the audio bit rate in kbit/s (K or k; M or m for Mbit/s).</source>
        <translation>设置:音频码率,单位 kbit/s(K 或 k;Mbit/s 用 M 或 m)。</translation>
    </message>
    <message>
        <source>Setting: the channel count.</source>
        <translation>设置:声道数。</translation>
    </message>
    <message>
        <source>Tag: the output&apos;s title.</source>
        <translation>标签:输出文件的标题。</translation>
    </message>
    <message>
        <source>Tag: the output&apos;s artist (author).</source>
        <translation>标签:输出文件的艺术家(作者)。</translation>
    </message>
    <message>
        <source>Tag: the output&apos;s album.</source>
        <translation>标签:输出文件的专辑。</translation>
    </message>
    <message>
        <source>Tag: the output&apos;s year.</source>
        <translation>标签:输出文件的年份。</translation>
    </message>
    <message>
        <source>Tag: the output&apos;s track number.</source>
        <translation>标签:输出文件的音轨号。</translation>
    </message>
    <message>
        <source>Tag: the output&apos;s genre.</source>
        <translation>标签:输出文件的流派。</translation>
    </message>
    <message>
        <source>Tag: the output&apos;s comment.</source>
        <translation>标签:输出文件的注释。</translation>
    </message>
    <message>
        <source>the pattern is empty</source>
        <translation>模式为空</translation>
    </message>
    <message>
        <source>a pattern names a file in the output folder; it cannot hold &quot;/&quot;</source>
        <translation>模式命名的是输出文件夹中的文件，不能含有“/”</translation>
    </message>
    <message>
        <source>&quot;}&quot; without its &quot;{&quot;</source>
        <translation>“}”缺少对应的“{”</translation>
    </message>
    <message>
        <source>&quot;{&quot; without its &quot;}&quot;</source>
        <translation>“{”缺少对应的“}”</translation>
    </message>
    <message>
        <source>unknown field {%1} (known: {name}, {ext}, {profile}, {n})</source>
        <translation>未知的字段 {%1}（可用：{name}、{ext}、{profile}、{n}）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name</source>
        <translation>“%1”不是文件名</translation>
    </message>
    <message>
        <source>the source has no subtitle tracks</source>
        <translation>源文件没有字幕轨道</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no subtitle track number from 1 to %2</source>
        <translation>“%1”不是 1 到 %2 之间的字幕轨道编号</translation>
    </message>
</context>
</TS>
