export default {
  greeting:'Hello',
  title:'Title',
}
