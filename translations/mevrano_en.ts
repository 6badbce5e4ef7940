<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AccessNames</name>
    <message>
        <source>输出目录</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>转换方案</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>系统操作日志</source>
        <translation>Activity log</translation>
    </message>
    <message>
        <source>媒体列表</source>
        <translation>Media list</translation>
    </message>
    <message>
        <source>详细转换参数设置</source>
        <translation>Detailed conversion settings</translation>
    </message>
    <message>
        <source>媒体文件信息</source>
        <translation>Media file information</translation>
    </message>
    <message>
        <source>无视频</source>
        <translation>No video</translation>
    </message>
    <message>
        <source>列表标题</source>
        <translation>List header</translation>
    </message>
    <message>
        <source>转换分类</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>浏览输出目录</source>
        <translation>Browse for the output folder</translation>
    </message>
    <message>
        <source>打开输出目录</source>
        <translation>Open the output folder</translation>
    </message>
    <message>
        <source>选择转换方案</source>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>详细参数设置</source>
        <translation>Detailed settings</translation>
    </message>
    <message>
        <source>当前选择的转换方案</source>
        <translation>Chosen profile</translation>
    </message>
    <message>
        <source>显示比例</source>
        <translation>Display aspect</translation>
    </message>
    <message>
        <source>播放进度</source>
        <translation>Playback position</translation>
    </message>
    <message>
        <source>播放/暂停</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>更多菜单</source>
        <translation>More menus</translation>
    </message>
    <message>
        <source>更多工具</source>
        <translation>More tools</translation>
    </message>
</context>
<context>
    <name>AppMessages</name>
    <message>
        <source>不再询问</source>
        <translation>Do not ask again</translation>
    </message>
</context>
<context>
    <name>Catalogue</name>
    <message>
        <source>***转换方案文件有错误, 已跳过: </source>
        <translation>***A profile file has errors, skipped: </translation>
    </message>
    <message>
        <source>***转换方案文件有未知内容, 已忽略: </source>
        <translation>***A profile file has unknown content, ignored: </translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>转换中的任务尚未结束,请稍后再试</source>
        <translation>The tasks being converted have not ended yet, please try again later</translation>
    </message>
    <message>
        <source>***水印文字过长 (最多 %1 个字符)</source>
        <translation>***The watermark text is too long (at most %1 characters)</translation>
    </message>
    <message>
        <source>***文件打开失败: %1</source>
        <translation>***The file cannot be opened: %1</translation>
    </message>
    <message>
        <source>***开始时间超出影片长度</source>
        <translation>***The start time is past the end of the video</translation>
    </message>
    <message>
        <source>***不能进行转换, 错误: %1</source>
        <translation>***Cannot convert, error: %1</translation>
    </message>
    <message>
        <source>转换完成</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>转换中...</source>
        <translation>Converting...</translation>
    </message>
    <message>
        <source>暂停中</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>已终止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>正在终止...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>等待中</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>***解码出现错误: %1</source>
        <translation>***Decoding error: %1</translation>
    </message>
    <message>
        <source>***添加到位图失败, 错误: %1</source>
        <translation>***Cannot make a picture of it, error: %1</translation>
    </message>
    <message>
        <source>剩余 %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>直接复制</source>
        <translation>Copied as is</translation>
    </message>
    <message>
        <source>视频直接复制</source>
        <translation>Video copied as is</translation>
    </message>
    <message>
        <source>音频直接复制</source>
        <translation>Audio copied as is</translation>
    </message>
    <message>
        <source>%1: 视频和音频直接复制, 不重新编码</source>
        <translation>%1: video and audio copied as they are, not re-encoded</translation>
    </message>
    <message>
        <source>%1: 视频直接复制, 不重新编码</source>
        <translation>%1: video copied as it is, not re-encoded</translation>
    </message>
    <message>
        <source>%1: 音频直接复制, 不重新编码</source>
        <translation>%1: audio copied as it is, not re-encoded</translation>
    </message>
    <message>
        <source>***找不到空闲的输出文件名: %1</source>
        <translation>***No free output file name found: %1</translation>
    </message>
    <message>
        <source>***无法裁剪 %1: 画面尺寸未知, 转换时不裁剪</source>
        <translation>***Cannot crop %1: the picture size is unknown, converted without cropping</translation>
    </message>
    <message>
        <source>***%1: 字幕 %2 是图形字幕, %3 格式不能保留 (只有 MKV 能), 输出中没有这条字幕; 勾选&quot;烧录字幕&quot; (mevrano-cli: --burn-subtitles %2) 可将其画入画面</source>
        <translation>***%1: subtitle track %2 holds pictures, which %3 cannot keep (only MKV can), so the output has no such track; &quot;Burn in subtitles&quot; (mevrano-cli: --burn-subtitles %2) draws it into the picture</translation>
    </message>
    <message>
        <source>%1: 字幕 %2 烧录进画面, 字幕 %3 作为字幕流保留</source>
        <translation>%1: subtitle track %2 is burnt into the picture, tracks %3 are kept as subtitle streams</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>下次启动时生效</source>
        <translation>Takes effect at the next start</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>As the desktop</translation>
    </message>
</context>
<context>
    <name>ListHeader</name>
    <message>
        <source> 预览</source>
        <translation> Preview</translation>
    </message>
    <message>
        <source>文件名称</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>总计时长</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>转换方案</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>输出大小</source>
        <translation>Output size</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>Log</name>
    <message>
        <source>***默认输出目录无法创建: %1 (%2)</source>
        <translation>***The default output folder cannot be created: %1 (%2)</translation>
    </message>
    <message>
        <source>无法连接系统总线</source>
        <translation>cannot connect to the system bus</translation>
    </message>
    <message>
        <source>***关机失败: %1</source>
        <translation>***Power-off failed: %1</translation>
    </message>
    <message>
        <source>文件为空</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>文件已损坏或不完整</source>
        <translation>the file is damaged or incomplete</translation>
    </message>
    <message>
        <source>不是本程序的列表文件</source>
        <translation>not a list file of this program</translation>
    </message>
    <message>
        <source>由更新版本的程序写入</source>
        <translation>written by a newer version of the program</translation>
    </message>
    <message>
        <source>列表中有无法读取的项</source>
        <translation>the list has items that cannot be read</translation>
    </message>
    <message>
        <source>已删除上次未完成的输出文件: %1</source>
        <translation>Removed an output file left unfinished last time: %1</translation>
    </message>
    <message>
        <source>***未完成输出文件的记录无法读取, 已另存为 %1</source>
        <translation>***The record of unfinished output files cannot be read, kept as %1</translation>
    </message>
    <message>
        <source>列表文件保留原处: %1</source>
        <translation>the list file stays where it is: %1</translation>
    </message>
    <message>
        <source>已另存为 %1</source>
        <translation>kept as %1</translation>
    </message>
    <message>
        <source>***上次的列表无法读取 (%1), %2</source>
        <translation>***The last list cannot be read (%1), %2</translation>
    </message>
    <message>
        <source>***上次使用的转换方案已不存在: %1</source>
        <translation>***The profile used last time no longer exists: %1</translation>
    </message>
    <message>
        <source>***上次列表中的文件已不存在: %1</source>
        <translation>***A file of the last list no longer exists: %1</translation>
    </message>
    <message>
        <source>***上次列表中的文件无法打开: %1</source>
        <translation>***A file of the last list cannot be opened: %1</translation>
    </message>
    <message>
        <source>***无法记录正在写入的输出文件: %1</source>
        <translation>***Cannot record the output file being written: %1</translation>
    </message>
    <message>
        <source>***列表无法保存: %1 (%2)</source>
        <translation>***The list cannot be saved: %1 (%2)</translation>
    </message>
    <message>
        <source>未找到Qt的中文翻译 %1/%2.qm (软件包 qt6-translations-l10n), 系统对话框将显示英文</source>
        <translation>Qt&apos;s Chinese translation %1/%2.qm was not found (package qt6-translations-l10n); the standard dialogs will be in English</translation>
    </message>
    <message>
        <source>***列表无法保存: 状态目录不可用 %1</source>
        <translation>***The list cannot be saved: the state folder is not usable %1</translation>
    </message>
    <message>
        <source>上次选择的输出目录已不存在: %1, 改用默认输出目录 %2</source>
        <translation>The output folder chosen last time no longer exists: %1, using the default output folder %2</translation>
    </message>
</context>
<context>
    <name>MainCommands</name>
    <message>
        <source>添加文件...</source>
        <translation>Add files...</translation>
    </message>
    <message>
        <source>添加文件(s)</source>
        <translation>Add file(s)</translation>
    </message>
    <message>
        <source>添加文件目录...</source>
        <translation>Add a folder...</translation>
    </message>
    <message>
        <source>移除所选项</source>
        <translation>Remove the selected items</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Clear the list</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>选择所有项目</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>取消全部选择</source>
        <translation>Select none</translation>
    </message>
    <message>
        <source>开始转换所选项目</source>
        <translation>Convert the selected items</translation>
    </message>
    <message>
        <source>开始转换所选项</source>
        <translation>Convert the selected items</translation>
    </message>
    <message>
        <source>暂停转换</source>
        <translation>Pause conversion</translation>
    </message>
    <message>
        <source>停止转换</source>
        <translation>Stop conversion</translation>
    </message>
    <message>
        <source>系统设置...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>媒体剪辑</source>
        <translation>Edit media</translation>
    </message>
    <message>
        <source>编辑影片效果</source>
        <translation>Edit video effects</translation>
    </message>
    <message>
        <source>合并媒体</source>
        <translation>Join media</translation>
    </message>
    <message>
        <source>链接所选文件[暂未开放]</source>
        <translation>Join the selected files [not available yet]</translation>
    </message>
    <message>
        <source>编辑特效</source>
        <translation>Edit effects</translation>
    </message>
    <message>
        <source>影片效果</source>
        <translation>Video effects</translation>
    </message>
    <message>
        <source>增加转换方案</source>
        <translation>Add a profile</translation>
    </message>
    <message>
        <source>追加转换方案[暂未开放]</source>
        <translation>Add a profile [not available yet]</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>在线帮助</source>
        <translation>Online help</translation>
    </message>
    <message>
        <source>客户反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>Mevrano</name>
    <message>
        <source>

客户反馈: %1</source>
        <translation>

Feedback: %1</translation>
    </message>
    <message>
        <source>没有找到可以打开此网址的程序:
%1</source>
        <translation>No program was found to open this address:
%1</translation>
    </message>
    <message>
        <source>没有找到可以打开此文件夹的程序:
%1</source>
        <translation>No program was found to open this folder:
%1</translation>
    </message>
    <message>
        <source>没有找到可以打开此文件的程序:
%1</source>
        <translation>No program was found to open this file:
%1</translation>
    </message>
    <message>
        <source>上次的列表没有正常关闭，是否恢复？</source>
        <translation>The last list was not closed properly. Restore it?</translation>
    </message>
    <message>
        <source>Mevrano苹果iPhone视频转换器 2.0.1</source>
        <translation>Mevrano iPhone Video Converter 2.0.1</translation>
    </message>
    <message numerus="yes">
        <source>已转换 %n 个文件</source>
        <translation>
            <numerusform>%n file converted</numerusform>
            <numerusform>%n files converted</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n 个失败</source>
        <translation>
            <numerusform>, %n failed</numerusform>
            <numerusform>, %n failed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Params</name>
    <message>
        <source>详细转换参数设置</source>
        <translation>Detailed conversion settings</translation>
    </message>
    <message>
        <source>音频编码器:</source>
        <translation>Audio encoder:</translation>
    </message>
    <message>
        <source>音量:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>文件扩展名:</source>
        <translation>File extension:</translation>
    </message>
    <message>
        <source>开始时间:</source>
        <translation>Start time:</translation>
    </message>
    <message>
        <source>结束时间:</source>
        <translation>End time:</translation>
    </message>
    <message>
        <source>视频编码器:</source>
        <translation>Video encoder:</translation>
    </message>
    <message>
        <source>快速参数设置</source>
        <translation>Quick settings</translation>
    </message>
    <message>
        <source>当前选择的转换方案</source>
        <translation>Chosen profile</translation>
    </message>
    <message>
        <source>显示比例:</source>
        <translation>Display aspect:</translation>
    </message>
    <message>
        <source>屏幕大小:</source>
        <translation>Screen size:</translation>
    </message>
    <message>
        <source>视频质量:</source>
        <translation>Video quality:</translation>
    </message>
    <message>
        <source>音频质量:</source>
        <translation>Audio quality:</translation>
    </message>
    <message>
        <source>高(输出文件大)</source>
        <translation>High (large output file)</translation>
    </message>
    <message>
        <source>普通</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>低(输出文件小)</source>
        <translation>Low (small output file)</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>未选择方案</source>
        <translation>No profile chosen</translation>
    </message>
    <message>
        <source>开始时间不能大于或等于结束时间</source>
        <translation>The start time must be before the end time</translation>
    </message>
    <message>
        <source>视频分辨率:</source>
        <translation>Video resolution:</translation>
    </message>
    <message>
        <source>比特率:</source>
        <translation>Bit rate:</translation>
    </message>
    <message>
        <source>帧率:</source>
        <translation>Frame rate:</translation>
    </message>
    <message>
        <source>缩放模式:</source>
        <translation>Zoom mode:</translation>
    </message>
    <message>
        <source>宽高比:</source>
        <translation>Aspect ratio:</translation>
    </message>
    <message>
        <source>采样率:</source>
        <translation>Sample rate:</translation>
    </message>
    <message>
        <source>码率:</source>
        <translation>Bit rate:</translation>
    </message>
    <message>
        <source>声道:</source>
        <translation>Channels:</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>无视频</source>
        <translation>No video</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>原始比例</source>
        <translation>Original aspect</translation>
    </message>
    <message>
        <source>适应屏幕</source>
        <translation>Fit the screen</translation>
    </message>
    <message>
        <source>4:3 视图</source>
        <translation>4:3 view</translation>
    </message>
    <message>
        <source>16:9 视图</source>
        <translation>16:9 view</translation>
    </message>
    <message>
        <source>1.85:1 视图</source>
        <translation>1.85:1 view</translation>
    </message>
    <message>
        <source>2.35:1 视图</source>
        <translation>2.35:1 view</translation>
    </message>
</context>
<context>
    <name>TAllParamsFrm</name>
    <message>
        <source> 一般设置</source>
        <translation> General settings</translation>
    </message>
    <message>
        <source> 视频设置</source>
        <translation> Video settings</translation>
    </message>
    <message>
        <source> 音频设置</source>
        <translation> Audio settings</translation>
    </message>
    <message>
        <source> 标签数据设置</source>
        <translation> Tag settings</translation>
    </message>
</context>
<context>
    <name>TCtrlPanelFrm</name>
    <message>
        <source>请为媒体文件选择转换方案</source>
        <translation>Please choose a profile for the media file</translation>
    </message>
    <message>
        <source>路径不存在或发生错误!</source>
        <translation>The path does not exist or an error occurred!</translation>
    </message>
    <message>
        <source>系统操作日志</source>
        <translation>Activity log</translation>
    </message>
    <message>
        <source>选择转换方案:</source>
        <translation>Choose a profile:</translation>
    </message>
    <message>
        <source>选择转换方案</source>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>输出文件目录:</source>
        <translation>Output folder:</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>打开输出文件目录</source>
        <translation>Open the output folder</translation>
    </message>
    <message>
        <source>点击查看日志详情</source>
        <translation>Click to see the log</translation>
    </message>
</context>
<context>
    <name>TEffectForm</name>
    <message>
        <source>编辑影片效果</source>
        <translation>Edit video effects</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>视频预览区</source>
        <translation>Video preview</translation>
    </message>
    <message>
        <source>开始播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>视频编辑区</source>
        <translation>Editing area</translation>
    </message>
    <message>
        <source>实际影片效果根据不同分辨率而定</source>
        <translation>The actual effect depends on the output resolution</translation>
    </message>
    <message>
        <source>暂停/恢复</source>
        <translation>Pause/Resume</translation>
    </message>
    <message>
        <source>停止播放</source>
        <translation>Stop playback</translation>
    </message>
    <message>
        <source>设置起始时间点</source>
        <translation>Set start point</translation>
    </message>
    <message>
        <source>设置结束时间点</source>
        <translation>Set end point</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>  时长编辑  </source>
        <translation>  Trim length  </translation>
    </message>
    <message>
        <source>  图像剪辑  </source>
        <translation>  Crop picture  </translation>
    </message>
    <message>
        <source>  水印效果  </source>
        <translation>  Watermark  </translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>清除所有特效</source>
        <translation>Clear all effects</translation>
    </message>
    <message>
        <source>提示: 您可以在影片的播放进度中点击 [设置开时间点] 和 [结束时间点] 来设定影片时长.</source>
        <translation>Tip: while the video plays, click [Set start point] and [Set end point] to set the length of the video.</translation>
    </message>
    <message>
        <source>开始时间点：</source>
        <translation>Start point:</translation>
    </message>
    <message>
        <source>结束时间点：</source>
        <translation>End point:</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>重置时长</source>
        <translation>Reset length</translation>
    </message>
    <message>
        <source>提示: 您可以拖动和缩放 [视频编辑区] 的蓝色框体以此来更改视频图像的大小和边距, 在视频预览区可以看到更改后的效果.</source>
        <translation>Tip: drag and resize the blue frame in the [Editing area] to change the size and margins of the picture; the video preview shows the result.</translation>
    </message>
    <message>
        <source>上边距(%)：</source>
        <translation>Top (%):</translation>
    </message>
    <message>
        <source>左边距(%)：</source>
        <translation>Left (%):</translation>
    </message>
    <message>
        <source>右边距(%)：</source>
        <translation>Right (%):</translation>
    </message>
    <message>
        <source>下边距(%)：</source>
        <translation>Bottom (%):</translation>
    </message>
    <message>
        <source>重置图像</source>
        <translation>Reset picture</translation>
    </message>
    <message>
        <source>在输出视频中使用水印效果 (当前版本暂不支持颜色预览和 [视频预览区] 预览)</source>
        <translation>Put a watermark into the output video (this version previews neither its colour nor in the [Video preview])</translation>
    </message>
    <message>
        <source>设置文字样式</source>
        <translation>Set the text style</translation>
    </message>
    <message>
        <source>设置文字颜色</source>
        <translation>Set the text colour</translation>
    </message>
    <message>
        <source>上边距：</source>
        <translation>Top:</translation>
    </message>
    <message>
        <source>左边距：</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>重置水印</source>
        <translation>Reset watermark</translation>
    </message>
    <message>
        <source>水印文字过长，最多 %1 个字符；超出的部分已去掉。</source>
        <translation>The watermark text is too long: at most %1 characters; the rest has been removed.</translation>
    </message>
</context>
<context>
    <name>TFloatConvertForm</name>
    <message>
        <source>转换分类</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>上一项</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一项</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>选择转换方案</source>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>转换方案</source>
        <translation>Profile</translation>
    </message>
</context>
<context>
    <name>TItmDetailFM</name>
    <message>
        <source>媒体文件信息</source>
        <translation>Media file information</translation>
    </message>
    <message>
        <source>暂无信息</source>
        <translation>No information yet</translation>
    </message>
</context>
<context>
    <name>TMainApp</name>
    <message>
        <source>***转换方案加载失败: %1</source>
        <translation>***The profiles failed to load: %1</translation>
    </message>
    <message>
        <source>   文件(&amp;F)   </source>
        <translation>   &amp;File   </translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>   编辑(&amp;E)   </source>
        <translation>   &amp;Edit   </translation>
    </message>
    <message>
        <source>   转换(&amp;C)   </source>
        <translation>   &amp;Convert   </translation>
    </message>
    <message>
        <source>转换后动作</source>
        <translation>After conversion</translation>
    </message>
    <message>
        <source>无</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>打开输出目录</source>
        <translation>Open the output folder</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>关机</source>
        <translation>Power off</translation>
    </message>
    <message>
        <source>   工具(&amp;T)   </source>
        <translation>   &amp;Tools   </translation>
    </message>
    <message>
        <source>界面皮肤</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>查看输出目录</source>
        <translation>View the output folder</translation>
    </message>
    <message>
        <source>   帮助(&amp;H)   </source>
        <translation>   &amp;Help   </translation>
    </message>
    <message>
        <source>添加文件...</source>
        <translation>Add files...</translation>
    </message>
    <message>
        <source>添加媒体文件</source>
        <translation>Add media files</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>移除所选项</source>
        <translation>Remove the selected items</translation>
    </message>
    <message>
        <source>***设置无法保存, 文件夹不可写: %1</source>
        <translation>***Settings cannot be saved, the folder is not writable: %1</translation>
    </message>
    <message>
        <source>设置无法保存到文件夹 %1
输出目录、窗口位置和打开文件的目录在下次启动时不会被记住。</source>
        <translation>Settings cannot be saved to the folder %1
The output folder, the window position and the open-dialog folder will not be remembered at the next start.</translation>
    </message>
    <message>
        <source>转换方案加载失败, 程序使用已读取的部分继续运行.
%1</source>
        <translation>The profiles failed to load; the program goes on with the part it has read.
%1</translation>
    </message>
    <message>
        <source>***皮肤文件无法读取: %1</source>
        <translation>***The skin file cannot be read: %1</translation>
    </message>
    <message>
        <source>***文件不存在: %1</source>
        <translation>***File does not exist: %1</translation>
    </message>
    <message>
        <source>确定要停止所有转换中的任务吗</source>
        <translation>Stop all tasks that are converting?</translation>
    </message>
    <message>
        <source>正在转换，停止所有任务并退出？</source>
        <translation>Converting. Stop all tasks and exit?</translation>
    </message>
    <message numerus="yes">
        <source>确定要移除所选的 %n 个文件吗？</source>
        <translation>
            <numerusform>Remove the %n selected file?</numerusform>
            <numerusform>Remove the %n selected files?</numerusform>
        </translation>
    </message>
    <message>
        <source>确定要清空列表吗？</source>
        <translation>Clear the list?</translation>
    </message>
    <message>
        <source>继续转换</source>
        <translation>Resume conversion</translation>
    </message>
    <message>
        <source>暂停转换</source>
        <translation>Pause conversion</translation>
    </message>
    <message>
        <source>该文件正在转换，转换结束后才能修改效果。</source>
        <translation>This file is being converted; its effects can be changed once the conversion has ended.</translation>
    </message>
</context>
<context>
    <name>TParamAudioFrm</name>
    <message>
        <source>音轨:</source>
        <translation>Sound track:</translation>
    </message>
    <message>
        <source>未定</source>
        <translation>undetermined</translation>
    </message>
    <message>
        <source>%1 声道</source>
        <translation>%1-channel</translation>
    </message>
</context>
<context>
    <name>TParamCommenFrm</name>
    <message>
        <source>总是重新编码</source>
        <translation>Always re-encode</translation>
    </message>
    <message>
        <source>不直接复制已符合方案的视频或音频, 一律重新编码</source>
        <translation>Do not copy video or audio that already fits the profile; always encode it again</translation>
    </message>
    <message>
        <source>字幕:</source>
        <translation>Subtitles:</translation>
    </message>
    <message>
        <source>烧录字幕</source>
        <translation>Burn in subtitles</translation>
    </message>
    <message>
        <source>把选中的字幕画进画面 (在裁剪之后, 水印之前)</source>
        <translation>Draw the chosen subtitles into the picture (after cropping, before the watermark)</translation>
    </message>
    <message>
        <source>未定语言</source>
        <translation>undetermined language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>日文</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>韩文</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source> - 图形字幕</source>
        <translation> - picture subtitles</translation>
    </message>
    <message>
        <source>无</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source> - 此格式只能烧录</source>
        <translation> - this format can only burn them in</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>TParamMetadataFrm</name>
    <message>
        <source>标题:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>艺术家:</source>
        <translation>Artist:</translation>
    </message>
    <message>
        <source>专辑:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source>年份:</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>曲目号:</source>
        <translation>Track number:</translation>
    </message>
    <message>
        <source>流派:</source>
        <translation>Genre:</translation>
    </message>
    <message>
        <source>注释:</source>
        <translation>Comment:</translation>
    </message>
</context>
<context>
    <name>TPlayControlFrm</name>
    <message>
        <source>视频预览</source>
        <translation>Video preview</translation>
    </message>
    <message>
        <source>开始播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>视频截图</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>正在播放 %1</source>
        <translation>Playing %1</translation>
    </message>
    <message>
        <source>截图保存失败: %1</source>
        <translation>The snapshot cannot be saved: %1</translation>
    </message>
    <message>
        <source>截图成功: %1</source>
        <translation>Snapshot saved: %1</translation>
    </message>
</context>
<context>
    <name>TPowerOffCountdown</name>
    <message>
        <source>立即关机</source>
        <translation>Power off now</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>转换已完成, 计算机将在 %1 秒后关机.</source>
        <translation>Conversion finished; the computer powers off in %1 seconds.</translation>
    </message>
</context>
<context>
    <name>TToolBarFrm</name>
    <message>
        <source>非常感谢您使用Mevrano系列视频转换软件!</source>
        <translation>Thank you for using Mevrano video converter software!</translation>
    </message>
    <message>
        <source>小提示：按住[Ctrl]或[Shift]可同时选中多个文件进行批量设置和转换</source>
        <translation>Tip: hold [Ctrl] or [Shift] to select several files and set up or convert them together</translation>
    </message>
</context>
<context>
    <name>TVideoListFrm</name>
    <message>
        <source>文件已在列表中, 未再添加: %1</source>
        <translation>The file is already in the list, not added again: %1</translation>
    </message>
</context>
<context>
    <name>TVidoeItemFrm</name>
    <message>
        <source>点击查看媒体信息</source>
        <translation>Click to see the media information</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>[未知]</source>
        <translation>[unknown]</translation>
    </message>
    <message>
        <source>选择转换方案</source>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>请选择转换方案</source>
        <translation>Please choose a profile</translation>
    </message>
    <message>
        <source>未转换</source>
        <translation>Not converted</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>媒体信息</source>
        <translation>Media information</translation>
    </message>
    <message>
        <source>缩略图, 点击查看媒体信息</source>
        <translation>Thumbnail, click to see the media information</translation>
    </message>
    <message>
        <source>转换进度</source>
        <translation>Conversion progress</translation>
    </message>
    <message>
        <source>发生错误!</source>
        <translation>An error occurred!</translation>
    </message>
    <message>
        <source>查看特效</source>
        <translation>View effects</translation>
    </message>
    <message>
        <source>编辑特效</source>
        <translation>Edit effects</translation>
    </message>
</context>
<context>
    <name>TWaterMarkPage</name>
    <message>
        <source>示例水印文字</source>
        <translation>Sample watermark text</translation>
    </message>
</context>
</TS>
